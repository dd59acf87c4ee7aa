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

namespace {

} // namespace

TAddSalariat::TAddSalariat(QWidget *parent) : VemoraDialog(parent)
{
    setupUi();
    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &TAddSalariat::MemoButClick));
    connect(RenuntBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddSalariat::setupUi()
{
    setObjectName(QStringLiteral("TAddSalariat"));
    setWindowTitle(QStringLiteral("Salariat"));

    Nume = NewLineEdit(this, "Nume", 40);
    Loc = NewLineEdit(this, "Loc", 32);
    Jud = NewCountyList(this, "Jud");
    Adresa = NewLineEdit(this, "Adresa", 80);
    Tel = NewLineEdit(this, "Tel", 32);
    TipCI = new QComboBox(this);
    TipCI->setObjectName(QStringLiteral("TipCI"));
    TipCI->addItems({QStringLiteral("C.I."), QStringLiteral("B.I."), QStringLiteral("PSP.")});
    CISeria = NewLineEdit(this, "CISeria", 6);
    CINr = NewLineEdit(this, "CINr", 12);
    CIElib = NewLineEdit(this, "CIElib", 40);
    CIData = NewDateInput(this, "CIData");
    CNP = new TCNPEdit(this);
    CNP->setObjectName(QStringLiteral("CNP"));
    PMSeria = NewLineEdit(this, "PMSeria", 6);
    PMNr = NewLineEdit(this, "PMNr", 12);
    PMData = NewDateInput(this, "PMData");
    for (QLineEdit *e : {Nume, Loc, Tel, CISeria, CINr, CIElib, PMSeria, PMNr})
        TypeInCapitals(e);

    Titlu = NewHeading(this);

    auto *form = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *input, int column = 0, int span = 1) {
        form->addWidget(new QLabel(QLatin1String(label), this), row, column);
        form->addWidget(input, row, column + 1, 1, span);
    };
    add("Nume si prenume", Nume, 0, 3);
    ++row;
    form->addWidget(BoldLabel(QStringLiteral("domiciliul"), this), row++, 0, 1, 4);
    add("Localitatea", Loc);
    add("Judetul", Jud, 2);
    ++row;
    add("Adresa", Adresa, 0, 3);
    ++row;
    add("Telefon", Tel);
    ++row;
    form->addWidget(BoldLabel(QStringLiteral("Act de identitate"), this), row, 0);
    form->addWidget(TipCI, row++, 1);
    add("Seria", CISeria);
    add("Numarul", CINr, 2);
    ++row;
    add("Eliberat de", CIElib);
    add("La data de", CIData, 2);
    ++row;
    add("C.N.P.", CNP);
    ++row;
    form->addWidget(BoldLabel(QStringLiteral("Permis de munca"), this), row++, 0, 1, 4);
    add("Seria", PMSeria);
    add("Numarul", PMNr, 2);
    ++row;
    add("La data de", PMData, 2);
    ++row;
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setColumnMinimumWidth(1, 180);
    form->setColumnMinimumWidth(3, 180);

    StackHeadingFormButtons(this, Titlu, form, SaveCancelRow(this, MemoBut, RenuntBut));

    ChainTabOrder({Nume, Loc, Jud, Adresa, Tel, TipCI, CISeria, CINr, CIElib, CIData, CNP, PMSeria,
                   PMNr, PMData, MemoBut, RenuntBut});
    enterMovesFocus({Nume, Loc, Jud, Adresa, Tel, TipCI, CISeria, CINr, CIElib, CIData, CNP,
                     PMSeria, PMNr, PMData});
}

bool TAddSalariat::Execute(const QString &id)
{
    m_saved = false;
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
    CNP->setText(e.cnp);
    PMSeria->setText(e.permitSeries);
    PMNr->setText(e.permitNumber);
    PMData->setDate(engine::parseDate(e.permitDate));
}

void TAddSalariat::MemoButClick()
{
    if (!TakeShownDates(this))
        return;
    EmployeeRecord e = record();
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
    m_saved = true;
    accept();
}
