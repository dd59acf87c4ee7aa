#include "reports/TPerSelect.h"

#include "core/DataModule.h"
#include "ui/DateInput.h"
#include "ui/DropDownList.h"
#include "ui/FieldLabel.h"
#include "ui/FormHelpers.h"
#include "ui/GradientPanel.h"
#include "ui/HeadingBand.h"
#include "ui/ProblemBalloon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPerSelect::TPerSelect(DataModule &dm, QWidget *parent) : VemoraDialog(parent), m_data(dm)
{
    setupUi();
    const QDate today = QDate::currentDate();
    Data0->setDate(QDate(today.year(), 1, 1));
    Data1->setDate(today);
    enterMovesFocus({Data0, Data1, NumeU});
    connect(MemoBut, &QPushButton::clicked, this, &TPerSelect::MemoButClick);
    connect(CloseBut, &QPushButton::clicked, this, &TPerSelect::reject);
}

TPerSelect::~TPerSelect() = default;

void TPerSelect::setupUi()
{
    setObjectName(QStringLiteral("TPerSelect"));
    setWindowTitle(QStringLiteral("Corespondenta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    GradientPanel *band = NewBlueBand(this);
    Header = new QLabel(QStringLiteral("Corespondenta"), band);
    Header->setObjectName(QStringLiteral("Header"));
    StyleBandHeading(Header, 1.3);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    bandLayout->addWidget(Header);

    auto *period = new QLabel(QStringLiteral("Acte eliberate in perioada"), this);
    period->setObjectName(QStringLiteral("Label1"));
    Data0 = NewDateInput(this, "Data0");
    Data1 = NewDateInput(this, "Data1");
    NumeU = new QComboBox(this);
    NumeU->setObjectName(QStringLiteral("NumeU"));
    NumeU->setMinimumWidth(280);
    MakeDropDownList(NumeU, 12);
    // Sized by its minimum and the layout, not by its longest unit: measuring every name when
    // the window is first shown costs more than reading the units of a large office.
    NumeU->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(period, 0, 0, 1, 4);
    fields->addWidget(FieldLabel(new QLabel(QStringLiteral("de la"), this), Data0), 1, 0);
    fields->addWidget(Data0, 1, 1);
    fields->addWidget(FieldLabel(new QLabel(QStringLiteral("pana la"), this), Data1), 1, 2,
                      Qt::AlignRight);
    fields->addWidget(Data1, 1, 3);
    fields->addWidget(FieldLabel(new QLabel(QStringLiteral("Unitatea"), this), NumeU), 2, 0);
    fields->addWidget(NumeU, 2, 1, 1, 3);
    fields->setColumnStretch(2, 1);

    MemoBut = new QPushButton(QStringLiteral("&Am ales"), this);
    MemoBut->setObjectName(QStringLiteral("MemoBut"));
    MemoBut->setAutoDefault(false);
    CloseBut = new QPushButton(QStringLiteral("&Renunt"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MemoBut);
    buttons->addWidget(CloseBut);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addLayout(fields);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(band);
    page->addLayout(body);
    setTabOrder(Data0, Data1);
    setTabOrder(Data1, NumeU);
    setTabOrder(NumeU, MemoBut);
    setTabOrder(MemoBut, CloseBut);
}

// Blocks in exec until the window closes.
bool TPerSelect::Execute()
{
    // Cleared on each run, or a confirmation from an earlier use would make a cancelled window
    // return true.
    m_chosen = false;
    // The entries are removed and listed again, so units added or renamed since the last use show
    // up; unlike the dates, the earlier choice of unit is not put back here.
    NumeU->clear();
    FillComboDistinct(NumeU, m_data.Sx(), m_data.quotedTable(core::tables::units()), QString(),
                      QStringLiteral("NUMEU"));
    Data0->setFocus();
    exec();
    return m_chosen;
}

QDate TPerSelect::from() const
{
    return Data0->date();
}

QDate TPerSelect::to() const
{
    return Data1->date();
}

// Empty when nothing is selected; after Execute returned true it is a non-empty name.
QString TPerSelect::unitName() const
{
    return NumeU->currentText();
}

// A failed check shows its message at the field concerned and leaves the window open with its
// input. The period is checked before the unit, so one problem is shown at a time.
void TPerSelect::MemoButClick()
{
    // Equal dates pass and give a period of one day.
    if (Data1->date() < Data0->date()) {
        ShowProblem(QStringLiteral("Perioada incorecta!"), Data1);
        return;
    }
    if (NumeU->currentText().isEmpty()) {
        ShowProblem(QStringLiteral("Nu ati ales Unitatea!"), NumeU);
        return;
    }
    // Set before accept, which ends the exec that Execute is waiting in.
    m_chosen = true;
    accept();
}
