#include "history/TLogView.h"

#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "listexport/ExportInExcel.h"
#include "ui/DataGrid.h"
#include "ui/FieldLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TLogView::TLogView(DataModule &dm, QWidget *parent)
    : VemoraDialog(parent), m_data(dm), m_lx(std::make_unique<engine::Query>(dm.session()))
{
    m_lx->setObjectName(QStringLiteral("Lx"));
    setupUi();
    const Qt::Alignment centred = Qt::AlignCenter;
    SMDBGrid3->setQuery(
        m_lx.get(), {
                        {QStringLiteral("DATAL"), QStringLiteral("Data"),
                         QStringLiteral("Data si ora"), 0, centred},
                        {QStringLiteral("ORA"), QStringLiteral("Ora"),
                         QStringLiteral("Data si ora"), 0, centred},
                        {QStringLiteral("ACTIUNE"), QStringLiteral("Actiunea"), QString(), 496,
                         Qt::AlignLeft | Qt::AlignVCenter, true},
                        {QStringLiteral("UTILIZATOR"), QStringLiteral("Operator"), QString(), 77},
                    });
    listexport::addExportInExcel(SMDBGrid3, m_data,
                                 {QStringLiteral("Istoric"), [this] { return windowTitle(); }});
    connect(CloseBut, &QPushButton::clicked, this, &TLogView::reject);
}

// Defined here because the header only declares engine::Query, and unique_ptr needs the complete
// type to delete it.
TLogView::~TLogView() = default;

void TLogView::setupUi()
{
    setObjectName(QStringLiteral("LogView"));
    setWindowTitle(QStringLiteral("Istoric modificari date"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    Header = new QLabel(QStringLiteral("Ultimele actiuni facute in program"), this);
    Header->setObjectName(QStringLiteral("Header"));
    QFont bold = Header->font();
    bold.setBold(true);
    Header->setFont(bold);

    SMDBGrid3 = new DataGrid(this);
    SMDBGrid3->setObjectName(QStringLiteral("SMDBGrid3"));

    CloseBut = new QPushButton(QStringLiteral("&Inchide"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(CloseBut);
    auto *page = new QVBoxLayout(this);
    page->addWidget(FieldLabel(Header, SMDBGrid3));
    page->addWidget(SMDBGrid3, 1);
    page->addLayout(bottom);
    resize(860, 520);
}

void TLogView::Execute()
{
    m_lx->setSql({QStringLiteral("SELECT * FROM ") + m_data.quotedTable(core::tables::actionLog()),
                  QStringLiteral("ORDER BY IDLOG")});
    m_lx->open();
    QCoreApplication::processEvents();
    m_lx->last(); // IDLOG grows with each entry: the last row is the newest

    // Closes the query whether exec returns or throws, so that the log is not held open between
    // two showings of the same dialog.
    struct CloseOnExit
    {
        engine::Query &query;
        ~CloseOnExit() { query.close(); }
    } closer{*m_lx};
    exec();
}
