#include "register/TAddCIM.h"

#include "core/DataModule.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "register/DialogParts.h"
#include "register/TypeToFind.h"
#include "rules/CalendarMonths.h"
#include "rules/NumericRules.h"
#include "rules/RegisterChecks.h"
#include "rules/TextChecks.h"
#include "ui/DateInput.h"
#include "ui/DropDownList.h"
#include "ui/FieldLabel.h"
#include "ui/FormHelpers.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"
#include "ui/ListReload.h"
#include "ui/TNumericF.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TNumericF *numeric(QWidget *parent, const char *name, int maskInt, int maskZec, int maxLength,
                   int width)
{
    auto *edit = new TNumericF(parent);
    edit->setObjectName(QLatin1String(name));
    edit->MaskInt = maskInt;
    edit->MaskZec = maskZec;
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(width);
    return edit;
}

// The closing stretch keeps the widgets together at the left at their own widths. An indent of 0
// starts the row at the edge.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int indent = 16)
{
    auto *layout = new QHBoxLayout;
    if (indent > 0)
        layout->addSpacing(indent);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return layout;
}

QLabel *text(QWidget *parent, const char *caption)
{
    return new QLabel(QLatin1String(caption), parent);
}

// The words before an input, which it is read by.
QLabel *text(QWidget *parent, const char *caption, QWidget *field)
{
    return FieldLabel(text(parent, caption), field);
}

} // namespace

TAddCIM::TAddCIM(DataModule &dm, QWidget *parent)
    : VemoraDialog(parent), m_dm(dm), m_cor(std::make_unique<engine::Query>(dm.session()))
{
    setupUi();
    askBeforeDroppingTyped();
    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &TAddCIM::MemoButClick));
    connect(RenuntBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(OreZi, &QLineEdit::textChanged, this, &TAddCIM::OreZiChange);
    // The stop date follows the start date and the months the user changes; filling the
    // inputs leaves the stored (or last) stop date as it is.
    const auto stopFollows = [this] {
        if (!m_filling)
            NrLuniChange();
    };
    connect(NrLuni, &QLineEdit::textChanged, this, stopFollows);
    connect(DataStart, &QDateEdit::dateChanged, this, stopFollows);
    connect(CIMH1, &QRadioButton::clicked, this, &TAddCIM::CIMH1Click);
    // Any way the shown name changes (a pick, typing, the wheel) keeps the code beside it.
    connect(FunctiaX, &QComboBox::currentIndexChanged, this, &TAddCIM::occupationChosen);
}

// Defined here because the header only declares engine::Query, and the unique_ptr needs the full
// type to delete it.
TAddCIM::~TAddCIM() = default;

void TAddCIM::setupUi()
{
    setObjectName(QStringLiteral("TAddCIM"));
    setWindowTitle(QStringLiteral("Contract individual de munca"));

    Titlu = NewHeading(this);

    auto *layout = new QVBoxLayout;
    buildContractBand(layout);
    buildDurationBand(layout);
    buildOccupationBand(layout);
    buildWorkTimeBand(layout);
    buildDocumentBand(layout);

    StackHeadingFormButtons(this, Titlu, layout, SaveCancelRow(this, MemoBut, RenuntBut));

    ChainTabOrder({NrC,      DataC,  DataStart, FunctiaX,  CIMC1,    CIMC2,   NrLuni,
                   DataStop, CIMH1,  CIMH2,     OreZi,     OreSapt,  ZileCon, Salar,
                   Proba,    LocTip, LocMunca,  Transport, OraInc,   OraSf,   ProgramL,
                   PreavC,   PreavD, Sporuri,   MemoBut,   RenuntBut});
    enterMovesFocus({NrC, DataC, DataStart, NrLuni, DataStop, OreZi, OreSapt, ZileCon, Salar, Proba,
                     LocTip, LocMunca, Transport, OraInc, OraSf, ProgramL, PreavC, PreavD,
                     Sporuri});
}

void TAddCIM::buildContractBand(QVBoxLayout *layout)
{
    NrC = numeric(this, "NrC", 10, 0, 10, 110);
    DataC = NewDateInput(this, "DataC");
    layout->addWidget(BoldLabel(QStringLiteral("Contract"), this));
    layout->addLayout(row({text(this, "Numarul", NrC), NrC, text(this, "din data", DataC), DataC}));
}

void TAddCIM::buildDurationBand(QVBoxLayout *layout)
{
    DataStart = NewDateInput(this, "DataStart");
    CIMC1 = new QRadioButton(QStringLiteral("a) nedeterminata"), this);
    CIMC1->setObjectName(QStringLiteral("CIMC1"));
    CIMC2 = new QRadioButton(QStringLiteral("b) determinata, de "), this);
    CIMC2->setObjectName(QStringLiteral("CIMC2"));
    NrLuni = numeric(this, "NrLuni", 6, 0, 6, 60);
    DataStop = NewDateInput(this, "DataStop");
    // New contracts leave the stop date as it was; the first one starts from today.
    DataStop->setDate(QDate::currentDate());
    // The words around it name it only together with the choice before it.
    NrLuni->setAccessibleName(QStringLiteral("Durata determinata, in luni"));
    auto *duration = new QButtonGroup(this);
    duration->addButton(CIMC1);
    duration->addButton(CIMC2);

    layout->addWidget(BoldLabel(QStringLiteral("C. Durata contractului"), this));
    layout->addLayout(row({text(this, "Activitatea incepe cu data de", DataStart), DataStart}));
    layout->addLayout(row({CIMC1}));
    layout->addLayout(
        row({CIMC2, NrLuni, text(this, "luni, pana la data de", DataStop), DataStop}));
}

void TAddCIM::buildOccupationBand(QVBoxLayout *layout)
{
    FunctiaX = new QComboBox(this);
    FunctiaX->setObjectName(QStringLiteral("FunctiaX"));
    MakeDropDownList(FunctiaX, 8);
    new TypeToFind(FunctiaX, [this](const QString &typed) { occupationTyped(typed); });
    FunctiaX->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FunctiaX->setMinimumContentsLength(48);
    FunctiaX->view()->setMinimumWidth(640);
    FunctiaX->view()->setTextElideMode(Qt::ElideRight);
    CorX = new QLineEdit(this);
    CorX->setObjectName(QStringLiteral("CorX"));
    CorX->setReadOnly(true);
    CorX->setFocusPolicy(Qt::NoFocus);
    CorX->setFixedWidth(90);

    layout->addWidget(BoldLabel(QStringLiteral("E. Felul muncii"), this));
    layout->addLayout(row({text(this, "Functia / meseria", FunctiaX), FunctiaX}));
    layout->addLayout(row({text(this, "conform C.O.R.", CorX), CorX}));
}

void TAddCIM::buildWorkTimeBand(QVBoxLayout *layout)
{
    CIMH1 = new QRadioButton(QStringLiteral("1) O norma intreaga"), this);
    CIMH1->setObjectName(QStringLiteral("CIMH1"));
    CIMH2 = new QRadioButton(QStringLiteral("2) O fractiune de norma"), this);
    CIMH2->setObjectName(QStringLiteral("CIMH2"));
    OreZi = numeric(this, "OreZi", 6, 0, 6, 50);
    OreSapt = numeric(this, "OreSapt", 6, 0, 6, 50);
    ZileCon = numeric(this, "ZileCon", 6, 0, 3, 50);
    Salar = numeric(this, "Salar", 8, 2, 13, 110);
    // Each stands inside a sentence: read by the part of it that says what it holds.
    OreZi->setAccessibleName(QStringLiteral("Ore pe zi"));
    OreSapt->setAccessibleName(QStringLiteral("Ore pe saptamana"));
    Salar->setAccessibleName(QStringLiteral("Salariul de baza, lei lunar"));
    auto *norm = new QButtonGroup(this);
    norm->addButton(CIMH1);
    norm->addButton(CIMH2);

    layout->addWidget(BoldLabel(QStringLiteral("H.Durata muncii"), this));
    layout->addLayout(row({CIMH1, CIMH2}));
    layout->addLayout(row({text(this, "durata timpului de lucru este de"), OreZi,
                           text(this, "ore pe zi,"), OreSapt, text(this, "ore pe saptamana.")}));
    layout->addLayout(
        row({text(this, "Numar de zile de concediu", ZileCon), ZileCon, text(this, "pe an.")}));
    layout->addLayout(
        row({text(this, "Salariul de baza este de"), Salar, text(this, "lei lunar.")}));
}

void TAddCIM::buildDocumentBand(QVBoxLayout *layout)
{
    Proba = numeric(this, "Proba", 3, 0, 3, 50);
    LocTip = new QComboBox(this);
    LocTip->setObjectName(QStringLiteral("LocTip"));
    LocTip->addItems({QStringLiteral("la sediul angajatorului"), QStringLiteral("la adresa"),
                      QStringLiteral("fara loc de munca fix")});
    LocMunca = NewLineEdit(this, "LocMunca", 120);
    Transport = NewLineEdit(this, "Transport", 80);
    OraInc = NewLineEdit(this, "OraInc", 5);
    OraSf = NewLineEdit(this, "OraSf", 5);
    ProgramL = NewLineEdit(this, "ProgramL", 120);
    PreavC = numeric(this, "PreavC", 3, 0, 3, 50);
    PreavD = numeric(this, "PreavD", 3, 0, 3, 50);
    Sporuri = NewLineEdit(this, "Sporuri", 250);
    for (QLineEdit *e : {OraInc, OraSf})
        e->setFixedWidth(60);

    layout->addWidget(BoldLabel(QStringLiteral("Pentru documente (gol: ce prevede legea)"), this));
    layout->addLayout(row({text(this, "Perioada de proba", Proba), Proba,
                           text(this, "zile; locul de munca", LocTip), LocTip, LocMunca}));
    layout->addLayout(row({text(this, "Transport (fara loc fix)", Transport), Transport}));
    layout->addLayout(
        row({text(this, "Programul: de la ora", OraInc), OraInc, text(this, "la ora", OraSf), OraSf,
             text(this, "sau", ProgramL), ProgramL}));
    layout->addLayout(
        row({text(this, "Preaviz: la concediere", PreavC), PreavC, text(this, "la demisie", PreavD),
             PreavD, text(this, "zile lucratoare")}));
    layout->addLayout(row({text(this, "Sporuri si indemnizatii", Sporuri), Sporuri}));
    // Inside a sentence: read by what they hold.
    Proba->setAccessibleName(QStringLiteral("Perioada de proba, zile"));
    LocMunca->setAccessibleName(QStringLiteral("Adresa locului de munca"));
    ProgramL->setAccessibleName(QStringLiteral("Alt program de lucru"));
    PreavC->setAccessibleName(QStringLiteral("Preaviz la concediere, zile lucratoare"));
    PreavD->setAccessibleName(QStringLiteral("Preaviz la demisie, zile lucratoare"));
}

ContractDocumentRecord TAddCIM::documentRecord() const
{
    return {Proba->text(),
            LocTip->currentIndex(),
            CleanText(LocMunca->text()),
            CleanText(Transport->text()),
            OraInc->text(),
            OraSf->text(),
            CleanText(ProgramL->text()),
            PreavC->text(),
            PreavD->text(),
            CleanText(Sporuri->text())};
}

void TAddCIM::loadDocument(const ContractDocumentRecord &c)
{
    Proba->setText(c.probationDays);
    LocTip->setCurrentIndex(c.placeKind >= 0 && c.placeKind < LocTip->count() ? c.placeKind : 0);
    LocMunca->setText(c.place);
    Transport->setText(c.transport);
    OraInc->setText(c.from);
    OraSf->setText(c.to);
    ProgramL->setText(c.schedule);
    PreavC->setText(c.dismissalNotice);
    PreavD->setText(c.resignationNotice);
    Sporuri->setText(c.allowances);
}

bool TAddCIM::Execute(const QString &id)
{
    // Cleared on each run, so that a cancelled dialog does not report the save of an earlier one.
    m_saved = false;
    if (HeadForRecord(Titlu, id, QStringLiteral("C.I.M.")))
        ResetFields();
    NrC->setFocus();
    exec();
    // These copies are refreshed only here, and record reads them in place of the inputs, so the
    // record to be stored has to be built after Execute returns.
    m_occupation = FunctiaX->currentText();
    m_occupationCode = CorX->text();
    m_cor->close();
    return m_saved;
}

void TAddCIM::ResetFields()
{
    const FlagScope filling(m_filling);
    NrC->clear();
    DataC->setDate(QDate::currentDate());
    DataStart->setDate(QDate::currentDate());
    CIMC1->setChecked(true);
    NrLuni->clear();
    CIMH1->setChecked(true);
    CIMH1Click();
    ZileCon->setText(QStringLiteral("20"));
    Salar->clear();
    loadDocument({});

    m_cor->setSql({QStringLiteral("SELECT * FROM ") + m_dm.quotedTable(QStringLiteral("COR.dbf")),
                   QStringLiteral("ORDER BY FUNCTIA")});
    m_cor->open();
    fillOccupations();
    // None chosen: the first of the list would be saved for a clerk who never looked at it.
    chooseOccupation(QString());
}

void TAddCIM::fillOccupations()
{
    // Nothing in the program changes the occupation table, so its names are read once per
    // database folder. A name carried by several codes is listed once: choosing it takes the
    // code of its first row.
    const QString table = m_dm.tablePath(QStringLiteral("COR.dbf"));
    // The count test has a list that came out empty read again next time.
    if (m_corFilled == table && FunctiaX->count() > 0)
        return;
    QStringList names;
    const int column = int(m_cor->fieldNames().indexOf(QStringLiteral("FUNCTIA")));
    const int codeColumn = int(m_cor->fieldNames().indexOf(QStringLiteral("COR")));
    const int rows = m_cor->recordCount();
    names.reserve(rows);
    m_codeNames.clear();
    for (int r = 0; r < rows; ++r) {
        const QString name = m_cor->displayText(r, column);
        m_codeNames.append({m_cor->displayText(r, codeColumn).trimmed(), name});
        // Comparing with the last name is enough because the rows come sorted. Rows A/1, A/2 and
        // B/3 give the names A and B, while m_codeNames keeps all three pairs.
        if (names.isEmpty() || names.constLast() != name)
            names << name;
    }
    // Refilling can move the current index and so run occupationChosen, which is why the query
    // must be open here.
    FunctiaX->clear();
    FunctiaX->addItems(names);
    m_corFilled = table;
}

bool TAddCIM::chooseOccupation(const QString &name)
{
    int index = name.isEmpty() ? -1 : FunctiaX->findText(name, Qt::MatchExactly);
    // The exact match goes first, so that a full name is not taken for the beginning of a longer
    // one listed before it.
    if (index < 0 && !name.isEmpty())
        index = FunctiaX->findText(name, Qt::MatchStartsWith);
    // Setting the index it already has emits no signal, so the code is refreshed by a direct call.
    // An index of -1 clears both the choice and the code.
    if (FunctiaX->currentIndex() == index)
        occupationChosen(index);
    else
        FunctiaX->setCurrentIndex(index);
    return index >= 0;
}

void TAddCIM::occupationTyped(const QString &typed)
{
    const QString wanted = StoredText(typed);
    // An empty text would pass the digit test below and match the first code.
    if (wanted.isEmpty())
        return;
    const bool isCode =
        std::all_of(wanted.begin(), wanted.end(), [](QChar c) { return c.isDigit(); });
    if (isCode) {
        for (const auto &[code, name] : std::as_const(m_codeNames)) {
            if (code.startsWith(wanted)) {
                FunctiaX->setCurrentIndex(FunctiaX->findText(name, Qt::MatchExactly));
                // Must follow the change of index, which writes the code of the name's first row.
                // If a name carries 11 and 12, typing 12 chooses the name, shows 11 for a moment,
                // and then 12 here.
                CorX->setText(code);
                return;
            }
        }
        // Digits that begin no code leave the choice as it was; they are not looked for in the
        // names.
        return;
    }
    int index = FunctiaX->findText(wanted, Qt::MatchStartsWith);
    if (index < 0)
        index = FunctiaX->findText(wanted, Qt::MatchContains);
    if (index >= 0)
        FunctiaX->setCurrentIndex(index);
}

// Moves the query to the row of the chosen name and shows its code. With nothing chosen, the query
// closed or no such row, the code is emptied, so a code never stays beside a name it was not read
// for.
void TAddCIM::occupationChosen(int index)
{
    if (index >= 0 && m_cor->isActive() &&
        m_cor->locate(QStringLiteral("FUNCTIA"), FunctiaX->itemText(index))) {
        CorX->setText(m_cor->asString(QStringLiteral("COR")));
    } else {
        CorX->clear();
    }
}

void TAddCIM::OreZiChange()
{
    OreSapt->setText(ShortestNumber(OreZi->value() * 5));
}

void TAddCIM::CIMH1Click()
{
    OreZi->setText(QStringLiteral("8"));
}

void TAddCIM::NrLuniChange()
{
    // Works one way: a stop date typed by hand leaves NrLuni alone, and the next change of months
    // or start date overwrites it.
    DataStop->setDate(MonthsLater(DataStart->date(), int(NrLuni->value())));
}

void TAddCIM::load(const ContractRecord &c)
{
    const FlagScope filling(m_filling);
    NrC->setText(c.number);
    DataC->setDate(engine::parseDate(c.date));
    (c.fixedTerm ? CIMC2 : CIMC1)->setChecked(true);
    DataStart->setDate(engine::parseDate(c.start));
    DataStop->setDate(engine::parseDate(c.stop));
    NrLuni->setText(c.months);
    chooseOccupation(c.occupation);
    if (c.partTime) {
        CIMH2->setChecked(true);
    } else {
        CIMH1->setChecked(true);
        CIMH1Click();
    }
    OreZi->setText(c.hoursPerDay);
    OreSapt->setText(c.hoursPerWeek);
    ZileCon->setText(c.holidayDays);
    Salar->setStoredText(c.salary);
}

ContractRecord TAddCIM::record() const
{
    ContractRecord c;
    c.number = NrC->text();
    c.date = engine::formatDate(DataC->date());
    c.fixedTerm = CIMC2->isChecked();
    c.start = engine::formatDate(DataStart->date());
    c.stop = engine::formatDate(DataStop->date());
    c.months = NrLuni->text();
    c.occupation = StoredText(m_occupation).left(OccupationWidth).trimmed();
    c.occupationCode = StoredText(m_occupationCode);
    c.partTime = CIMH2->isChecked();
    c.hoursPerDay = OreZi->text();
    c.hoursPerWeek = OreSapt->text();
    c.holidayDays = ZileCon->text();
    c.salary = Salar->storedText();
    return c;
}

void TAddCIM::MemoButClick()
{
    if (!TakeShownDates(this))
        return;
    const auto rewrite = [](TNumericF *edit) {
        const QString shortest = ShortestNumber(edit->value());
        if (edit->text() != shortest)
            edit->setText(shortest);
    };
    rewrite(NrC);
    rewrite(OreZi);
    rewrite(OreSapt);
    rewrite(ZileCon);
    m_occupation = FunctiaX->currentText();
    m_occupationCode = CorX->text();
    ContractRecord c = record();
    const FieldProblem problem = CheckContract(c);
    if (NrLuni->text() != c.months)
        NrLuni->setText(c.months);
    if (ShowFieldProblem(this, problem))
        return;
    m_saved = true;
    accept();
}
