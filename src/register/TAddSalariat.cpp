/*
 * Builds the employee dialog and carries its values between the inputs and an EmployeeRecord. The
 * constructor lays the form out band by band into one grid, and Execute then runs it modally. The
 * save button has the record checked, puts the checked texts back into the inputs and closes only
 * when no problem is shown. Nothing here stores the record: Execute's result tells whether it was
 * accepted, and record() still gives the values after the dialog has closed.
 */
#include "register/TAddSalariat.h"

#include "engine/dbf/Value.h"
#include "register/DialogParts.h"
#include "register/TCNPEdit.h"
#include "rules/CalendarMonths.h"
#include "rules/RegisterChecks.h"
#include "ui/CapitalsInput.h"
#include "ui/DateInput.h"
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
        // Does not advance row, so that both() can place two fields on the same one.
        grid->addWidget(new QLabel(QLatin1String(label), owner), row, column);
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
        // The input spans columns 1 to 3, so its right edge meets that of the right-hand inputs.
        field(label, input, 0, 3);
        ++row;
    }
    // A band's title across the width, or with an input beside it.
    void title(const QString &text, QWidget *beside = nullptr)
    {
        if (beside) {
            grid->addWidget(BoldLabel(text, owner), row, 0);
            grid->addWidget(beside, row, 1);
        } else {
            grid->addWidget(BoldLabel(text, owner), row, 0, 1, 4);
        }
        ++row;
    }
};

TAddSalariat::TAddSalariat(QWidget *parent) : VemoraDialog(parent)
{
    // Has to come first: the buttons connected below exist only after it has run.
    setupUi();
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
    // Columns 1 and 3 hold the inputs and share the spare width equally; the label columns 0 and 2
    // keep to their texts.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setColumnMinimumWidth(1, 180);
    form->setColumnMinimumWidth(3, 180);

    // The two button members are filled in here, so this stands before the tab order and the
    // constructor's connections that use them.
    StackHeadingFormButtons(this, Titlu, form, SaveCancelRow(this, MemoBut, RenuntBut));

    ChainTabOrder({Nume, Loc, Jud, Adresa, Tel, TipCI, CISeria, CINr, CIElib, CIData, CNP, PMSeria,
                   PMNr, PMData, MemoBut, RenuntBut});
    // The same order without the buttons, where Enter does not move on.
    enterMovesFocus({Nume, Loc, Jud, Adresa, Tel, TipCI, CISeria, CINr, CIElib, CIData, CNP,
                     PMSeria, PMNr, PMData});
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
    // The list needs a single element type, hence the cast of CNP to its base class.
    for (QLineEdit *e : {Nume, Loc, Adresa, Tel, CISeria, CINr, CIElib,
                         static_cast<QLineEdit *>(CNP), PMSeria, PMNr})
        e->clear();
    // Index 0 is "C.I.", the first item added in buildIdentityBand.
    TipCI->setCurrentIndex(0);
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
