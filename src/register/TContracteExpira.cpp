#include "register/TContracteExpira.h"

#include "core/DataModule.h"
#include "engine/dbf/Value.h"
#include "rules/ExpiringContracts.h"
#include "ui/GradientPanel.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"
#include "ui/TErori.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The machine setting that holds the day on which the list was last hidden, as formatted date
// text.
const QString kHiddenOn = QStringLiteral("EXPIRAREASCUNSA");
const QColor kPassedColour(250, 214, 210);

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    // Leaving out the editable flag keeps the cells read-only.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Examples: -3 gives "expirat de 3 zile", 0 gives "azi" and 12 gives "12".
QString daysLeftText(qint64 days)
{
    if (days < 0)
        return QStringLiteral("expirat de %1 zile").arg(-days);
    if (days == 0)
        return QStringLiteral("azi");
    return QString::number(days);
}

} // namespace

TContracteExpira::TContracteExpira(DataModule &dm, QWidget *parent) : VemoraDialog(parent), m_dm(dm)
{
    setupUi();
    // A double-click and Enter both activate the row.
    connect(Lista, &QAbstractItemView::activated, this,
            guarded(this, &TContracteExpira::ListaDblClick));
    connect(AscundeB, &QPushButton::clicked, this, guarded(this, &TContracteExpira::AscundeBClick));
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TContracteExpira::setupUi()
{
    setObjectName(QStringLiteral("TContracteExpira"));
    setWindowTitle(QStringLiteral("Contracte care expira"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(760, 360);

    Titlu = new QLabel(this);
    Titlu->setObjectName(QStringLiteral("Titlu"));
    Lista = new QTableWidget(0, 6, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    // Read by the window's caption: the sentence above it changes with the days asked for.
    Lista->setAccessibleName(windowTitle());
    Titlu->setBuddy(Lista);
    Lista->setHorizontalHeaderLabels({QStringLiteral("Unitatea"), QStringLiteral("Salariatul"),
                                      QStringLiteral("Nr. contract"), QStringLiteral("Din data"),
                                      QStringLiteral("Expira la"), QStringLiteral("Zile ramase")});
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->setWordWrap(false);
    QFont bold = Lista->horizontalHeader()->font();
    bold.setBold(true);
    Lista->horizontalHeader()->setFont(bold);

    AscundeB = new QPushButton(QStringLiteral("&Nu mai arata azi"), this);
    AscundeB->setObjectName(QStringLiteral("AscundeB"));
    AscundeB->setAutoDefault(false);
    CloseBut = new QPushButton(QStringLiteral("&Inchide"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(
        QStringLiteral("Dublu clic sau Enter deschide evidenta la contractul ales."), this));
    buttons->addStretch();
    buttons->addWidget(AscundeB);
    buttons->addWidget(CloseBut);

    auto *body = new QVBoxLayout;
    body->addWidget(Titlu);
    body->addWidget(Lista, 1);
    body->addLayout(buttons);
    StackHeadingBody(this, QStringLiteral("Contracte care expira"), body);
}

void TContracteExpira::setOpenRegister(std::function<void(const RegisterPlace &)> openRegister)
{
    // Until this is set, activating a row does nothing.
    m_openRegister = std::move(openRegister);
}

void TContracteExpira::setToday(std::function<QDate()> today)
{
    // Must hold a callable function: it is called without a test, and an empty std::function
    // throws.
    m_today = std::move(today);
}

TContracteExpira::~TContracteExpira()
{
    if (m_reading.joinable())
        m_reading.join();
}

void TContracteExpira::setTitle(int days)
{
    Titlu->setText(
        QStringLiteral("Contractele pe durata determinata care expira in urmatoarele %1 zile "
                       "sau au expirat fara act aditional ori decizie:")
            .arg(days));
}

bool TContracteExpira::fill()
{
    const int days = expiry::WarningDays(m_dm);
    setTitle(days);
    return show(expiry::ReadExpiringContracts(m_dm, m_today(), days));
}

bool TContracteExpira::show(const std::vector<expiry::ExpiringContract> &contracts)
{
    Lista->setRowCount(0);
    m_places.clear();
    for (const expiry::ExpiringContract &c : contracts) {
        const int row = Lista->rowCount();
        Lista->insertRow(row);
        Lista->setItem(row, 0, cell(c.unitName));
        Lista->setItem(row, 1, cell(c.employeeName));
        Lista->setItem(row, 2, cell(c.number, Qt::AlignRight));
        Lista->setItem(row, 3, cell(engine::formatDate(c.contractDate), Qt::AlignCenter));
        Lista->setItem(row, 4, cell(engine::formatDate(c.stopDate), Qt::AlignCenter));
        Lista->setItem(row, 5, cell(daysLeftText(c.daysLeft), Qt::AlignRight));
        if (c.daysLeft < 0) {
            for (int column = 0; column < Lista->columnCount(); ++column)
                Lista->item(row, column)->setBackground(kPassedColour);
        }
        m_places.push_back({c.unitId, c.employeeId, c.contractId});
    }
    Lista->resizeColumnsToContents();
    // The spare width goes to the names, not between the days and the window's edge.
    Lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    if (!contracts.empty())
        Lista->selectRow(0);
    return !contracts.empty();
}

void TContracteExpira::ShowAtStart()
{
    if (m_reading.joinable() || m_dm.ReadMachineSetting(kHiddenOn) == engine::formatDate(m_today()))
        return;
    const int days = expiry::WarningDays(m_dm);
    setTitle(days);
    m_reading = std::thread([this, folder = m_dm.DataFolder, today = m_today(), days] {
        std::vector<expiry::ExpiringContract> contracts;
        std::exception_ptr failure;
        try {
            engine::Session session;
            DataModule dm(session);
            dm.DataFolder = dm.LocalDataFolder = folder;
            contracts = expiry::ReadExpiringContracts(dm, today, days);
        } catch (...) {
            failure = std::current_exception();
        }
        // Dropped, with this window, if it is gone by then.
        QMetaObject::invokeMethod(this, guarded([this, contracts = std::move(contracts), failure] {
                                      ShowRead(contracts, failure);
                                  }),
                                  Qt::QueuedConnection);
    });
}

void TContracteExpira::ShowRead(const std::vector<expiry::ExpiringContract> &contracts,
                                const std::exception_ptr &failure)
{
    m_reading.join();
    if (failure)
        std::rethrow_exception(failure);
    if (!show(contracts))
        return;
    Lista->setFocus();
    exec();
}

void TContracteExpira::Execute()
{
    if (!fill()) {
        TErori::Mesaj(windowTitle(),
                      QStringLiteral("\r\nNici un contract nu expira in urmatoarele %1 zile.")
                          .arg(expiry::WarningDays(m_dm)),
                      TErori::Kind::Information, TErori::Button::OK);
        return;
    }
    Lista->setFocus();
    exec();
}

void TContracteExpira::ListaDblClick()
{
    const int row = Lista->currentRow();
    // currentRow() is -1 when no row is current; the upper bound guards the index into m_places.
    if (row < 0 || row >= static_cast<int>(m_places.size()) || !m_openRegister)
        return;
    m_openRegister(m_places[static_cast<size_t>(row)]);
    // Has to wait until the call above returns: the register may have changed the contracts, and
    // fill() empties m_places, from which the callback's argument is a reference.
    fill();
    // Stays near the old place when rows have gone: with row 4 of five opened and one contract
    // gone, min(4, 3) selects row 3. An empty list gives -1, which selects nothing.
    Lista->selectRow(std::min(row, Lista->rowCount() - 1));
}

void TContracteExpira::AscundeBClick()
{
    m_dm.WriteMachineSetting(kHiddenOn, engine::formatDate(m_today()));
    accept();
}
