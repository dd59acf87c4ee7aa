#include "register/TAddSalariat.h"

#include "engine/dbf/Value.h"
#include "reges/Localities.h"
#include "reges/RegisterFacts.h"
#include "register/DialogParts.h"
#include "register/TCNPEdit.h"
#include "rules/CalendarMonths.h"
#include "rules/RegisterChecks.h"
#include "ui/CapitalsInput.h"
#include "ui/DateInput.h"
#include "ui/FieldLabel.h"
#include "ui/FormHelpers.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The form's rows, filled band after band into one grid so that the bands' columns line up.
struct TAddSalariat::FormRows
{
    QWidget *owner;
    QGridLayout *grid;
    // The next free grid row. The bands share one FormRows by reference, so each band goes on
    // where the previous one ended; a copy would lay bands over each other.
    int row = 0;

    // The label in column, its input right of it over span columns.
    void field(const char *label, QWidget *input, int column, int span = 1)
    {
        grid->addWidget(FieldLabel(new QLabel(QLatin1String(label), owner), input), row, column);
        grid->addWidget(input, row, column + 1, 1, span);
    }
    // One row: a field in the left half, in the right half, in both, or across the width.
    void left(const char *label, QWidget *input)
    {
        field(label, input, 0);
        ++row;
    }
    void right(const char *label, QWidget *input)
    {
        field(label, input, 2);
        ++row;
    }
    void both(const char *leftLabel, QWidget *leftInput, const char *rightLabel,
              QWidget *rightInput)
    {
        field(leftLabel, leftInput, 0);
        field(rightLabel, rightInput, 2);
        ++row;
    }
    void wide(const char *label, QWidget *input)
    {
        field(label, input, 0, 3);
        ++row;
    }
    // A band's title across the width, or with an input beside it.
    void title(const QString &text, QWidget *beside = nullptr)
    {
        if (beside) {
            grid->addWidget(FieldLabel(BoldLabel(text, owner), beside), row, 0);
            grid->addWidget(beside, row, 1);
        } else {
            grid->addWidget(BoldLabel(text, owner), row, 0, 1, 4);
        }
        ++row;
    }
};

TAddSalariat::TAddSalariat(QWidget *parent) : VemoraDialog(parent)
{
    setupUi();
    askBeforeDroppingTyped();
    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &TAddSalariat::MemoButClick));
    connect(RenuntBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddSalariat::setupUi()
{
    setObjectName(QStringLiteral("TAddSalariat"));
    setWindowTitle(QStringLiteral("Salariat"));

    Titlu = NewHeading(this);

    auto *form = new QGridLayout;
    FormRows rows{this, form};
    buildNameRow(rows);
    buildHomeBand(rows);
    buildIdentityBand(rows);
    buildWorkPermitBand(rows);
    buildRegisterBand(rows);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setColumnMinimumWidth(1, 180);
    form->setColumnMinimumWidth(3, 180);

    StackHeadingFormButtons(this, Titlu, form, SaveCancelRow(this, MemoBut, RenuntBut));

    ChainTabOrder({Nume,      Loc,     Jud,      Adresa,  Tel,     TipCI,    CISeria, CINr,
                   CIElib,    CIData,  CNP,      PMSeria, PMNr,    PMData,   NumeF,   Prenume,
                   Cetatenie, TaraDom, TipActId, Siruta,  MemoBut, RenuntBut});
    enterMovesFocus({Nume,  Loc,     Jud,       Adresa,  Tel,      TipCI, CISeria,
                     CINr,  CIElib,  CIData,    CNP,     PMSeria,  PMNr,  PMData,
                     NumeF, Prenume, Cetatenie, TaraDom, TipActId, Siruta});
}

void TAddSalariat::buildNameRow(FormRows &rows)
{
    Nume = NewLineEdit(this, "Nume", 40);
    TypeInCapitals(Nume);
    rows.wide("Nume si prenume", Nume);
}

void TAddSalariat::buildHomeBand(FormRows &rows)
{
    Loc = NewLineEdit(this, "Loc", 32);
    Jud = NewCountyList(this, "Jud");
    Adresa = NewLineEdit(this, "Adresa", 80);
    Tel = NewLineEdit(this, "Tel", 32);
    TypeInCapitals(Loc);
    TypeInCapitals(Tel);

    rows.title(QStringLiteral("domiciliul"));
    rows.both("Localitatea", Loc, "Judetul", Jud);
    rows.wide("Adresa", Adresa);
    rows.left("Telefon", Tel);
}

void TAddSalariat::buildIdentityBand(FormRows &rows)
{
    TipCI = new QComboBox(this);
    TipCI->setObjectName(QStringLiteral("TipCI"));
    TipCI->addItems({QStringLiteral("C.I."), QStringLiteral("B.I."), QStringLiteral("PSP.")});
    CISeria = NewLineEdit(this, "CISeria", 6);
    CINr = NewLineEdit(this, "CINr", 12);
    CIElib = NewLineEdit(this, "CIElib", 40);
    CIData = NewDateInput(this, "CIData");
    CNP = new TCNPEdit(this);
    CNP->setObjectName(QStringLiteral("CNP"));
    for (QLineEdit *e : {CISeria, CINr, CIElib})
        TypeInCapitals(e);

    rows.title(QStringLiteral("Act de identitate"), TipCI);
    rows.both("Seria", CISeria, "Numarul", CINr);
    rows.both("Eliberat de", CIElib, "La data de", CIData);
    rows.left("C.N.P.", CNP);
}

void TAddSalariat::buildWorkPermitBand(FormRows &rows)
{
    PMSeria = NewLineEdit(this, "PMSeria", 6);
    PMNr = NewLineEdit(this, "PMNr", 12);
    PMData = NewDateInput(this, "PMData");
    TypeInCapitals(PMSeria);
    TypeInCapitals(PMNr);

    rows.title(QStringLiteral("Permis de munca"));
    rows.both("Seria", PMSeria, "Numarul", PMNr);
    // The date stands under the permit number and the left half of the row stays empty.
    rows.right("La data de", PMData);
}

void TAddSalariat::buildRegisterBand(FormRows &rows)
{
    NumeF = NewLineEdit(this, "NumeF", 40);
    Prenume = NewLineEdit(this, "Prenume", 40);
    Cetatenie = NewLineEdit(this, "Cetatenie", 40);
    TaraDom = NewLineEdit(this, "TaraDom", 40);
    for (QLineEdit *e : {NumeF, Prenume, Cetatenie, TaraDom})
        TypeInCapitals(e);
    TipActId = new QComboBox(this);
    TipActId->setObjectName(QStringLiteral("TipActId"));
    TipActId->addItem(QString());
    TipActId->addItems(reges::identityDocuments());
    Siruta = new QComboBox(this);
    Siruta->setObjectName(QStringLiteral("Siruta"));

    rows.title(QStringLiteral("Pentru registrul REGES"));
    rows.both("Nume de familie", NumeF, "Prenume", Prenume);
    rows.both("Cetatenia", Cetatenie, "Tara domiciliului", TaraDom);
    rows.left("Tipul actului", TipActId);
    rows.wide("Localitatea SIRUTA", Siruta);
    for (QLineEdit *source : {Nume, Loc, static_cast<QLineEdit *>(CNP)})
        connect(source, &QLineEdit::textChanged, this,
                guarded(this, &TAddSalariat::showRegisterDefaults));
    connect(Jud, &QComboBox::currentTextChanged, this,
            guarded(this, &TAddSalariat::showRegisterDefaults));
    connect(TipCI, &QComboBox::currentTextChanged, this,
            guarded(this, &TAddSalariat::showRegisterDefaults));
    showRegisterDefaults();
}

void TAddSalariat::showRegisterDefaults()
{
    reges::EmployeeRow row;
    row.name = Nume->text();
    row.locality = Loc->text();
    row.county = Jud->currentText();
    row.documentKind = TipCI->currentText();
    row.cnp = CNP->text();
    const reges::Localities &localities = reges::Localities::carried();
    const reges::EmployeeFacts defaults = reges::employeeFacts(row, localities);
    NumeF->setPlaceholderText(defaults.surname);
    Prenume->setPlaceholderText(defaults.firstNames);
    Cetatenie->setPlaceholderText(defaults.citizenship);
    TaraDom->setPlaceholderText(defaults.country);
    TipActId->setItemText(0, defaults.identityDocument.isEmpty()
                                 ? QString()
                                 : QStringLiteral("(") + defaults.identityDocument + u')');

    // The first item is the default: the one locality LOC and JUD name, when only one does.
    const int chosen = Siruta->currentData().toInt();
    const QSignalBlocker quiet(Siruta);
    Siruta->clear();
    const std::vector<const reges::Locality *> found = localities.match(row.locality, row.county);
    Siruta->addItem(found.size() == 1
                        ? QStringLiteral("(%1, %2)").arg(found.front()->name, found.front()->county)
                        : QStringLiteral("(alegeti localitatea: %1 potriviri)").arg(found.size()),
                    0);
    std::vector<const reges::Locality *> offered = found;
    if (const reges::Locality *kept = localities.byCode(chosen);
        kept && std::find(offered.begin(), offered.end(), kept) == offered.end())
        offered.push_back(kept);
    for (const reges::Locality *l : offered)
        Siruta->addItem(
            QStringLiteral("%1, %2, %3 (%4)").arg(l->name, l->above, l->county).arg(l->code),
            l->code);
    Siruta->setCurrentIndex(std::max(0, Siruta->findData(chosen)));
}

reges::EmployeeFields TAddSalariat::registerFields() const
{
    const int document = TipActId->currentIndex();
    return {NumeF->text().trimmed(),
            Prenume->text().trimmed(),
            Cetatenie->text().trimmed(),
            TaraDom->text().trimmed(),
            document > 0 ? TipActId->currentText() : QString(),
            Siruta->currentData().toInt()};
}

void TAddSalariat::loadRegisterFields(const reges::EmployeeFields &f)
{
    NumeF->setText(f.surname);
    Prenume->setText(f.firstNames);
    Cetatenie->setText(f.citizenship);
    TaraDom->setText(f.country);
    TipActId->setCurrentIndex(std::max(0, TipActId->findText(f.identityDocument)));
    if (f.siruta > 0 && Siruta->findData(f.siruta) < 0) {
        const reges::Locality *l = reges::Localities::carried().byCode(f.siruta);
        Siruta->addItem(
            l ? QStringLiteral("%1, %2, %3 (%4)").arg(l->name, l->above, l->county).arg(l->code)
              : QString::number(f.siruta),
            f.siruta);
    }
    Siruta->setCurrentIndex(std::max(0, Siruta->findData(f.siruta)));
}

bool TAddSalariat::Execute(const QString &id)
{
    // The dialog object can be run again, so a save from an earlier run must not count for this
    // one.
    m_saved = false;
    // True for a new employee. For an existing one nothing is cleared, so load() has to be called
    // before Execute.
    if (HeadForRecord(Titlu, id, QStringLiteral("Salariat")))
        ResetFields();
    Nume->setFocus();
    exec();
    return m_saved;
}

void TAddSalariat::ResetFields()
{
    for (QLineEdit *e : {Nume, Loc, Adresa, Tel, CISeria, CINr, CIElib,
                         static_cast<QLineEdit *>(CNP), PMSeria, PMNr})
        e->clear();
    TipCI->setCurrentIndex(0);
    loadRegisterFields({});
    const QDate yearAgo = OneYearBefore(QDate::currentDate());
    CIData->setDate(yearAgo);
    PMData->setDate(yearAgo);
}

EmployeeRecord TAddSalariat::record() const
{
    EmployeeRecord e;
    e.name = Nume->text();
    e.locality = Loc->text();
    e.address = Adresa->text();
    e.county = Jud->currentText();
    e.phone = Tel->text();
    e.idType = TipCI->currentText();
    e.idSeries = CISeria->text();
    e.idNumber = CINr->text();
    e.idIssuer = CIElib->text();
    e.idDate = engine::formatDate(CIData->date());
    e.cnp = CNP->text();
    e.permitSeries = PMSeria->text();
    e.permitNumber = PMNr->text();
    e.permitDate = engine::formatDate(PMData->date());
    return e;
}

void TAddSalariat::load(const EmployeeRecord &e)
{
    Nume->setText(e.name);
    Loc->setText(e.locality);
    SelectComboText(Jud, e.county);
    Adresa->setText(e.address);
    Tel->setText(e.phone);
    SelectComboText(TipCI, e.idType);
    CISeria->setText(e.idSeries);
    CINr->setText(e.idNumber);
    CIElib->setText(e.idIssuer);
    CIData->setDate(engine::parseDate(e.idDate));
    // setText does not pass through TCNPEdit's key handling, so a stored code is not reduced to
    // digits here.
    CNP->setText(e.cnp);
    PMSeria->setText(e.permitSeries);
    PMNr->setText(e.permitNumber);
    PMData->setDate(engine::parseDate(e.permitDate));
}

void TAddSalariat::MemoButClick()
{
    // Comes before record(), which reads the date inputs; false ends the save with the dialog
    // still open.
    if (!TakeShownDates(this))
        return;
    EmployeeRecord e = record();
    // The check may change the texts in e, which is why they are put back below whether or not a
    // problem was found. The CNP, the county, the document type and the dates are not put back.
    const FieldProblem problem = CheckEmployee(e);
    Nume->setText(e.name);
    Loc->setText(e.locality);
    Adresa->setText(e.address);
    Tel->setText(e.phone);
    CISeria->setText(e.idSeries);
    CINr->setText(e.idNumber);
    CIElib->setText(e.idIssuer);
    PMSeria->setText(e.permitSeries);
    PMNr->setText(e.permitNumber);
    if (ShowFieldProblem(this, problem))
        return;
    // Set before accept(), because accept() ends the exec() in Execute, which then returns this
    // flag.
    m_saved = true;
    accept();
}
