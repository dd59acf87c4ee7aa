#include "DialogsTest.h"

#include "core/FixedPoint.h"
#include "register/TAddCIM.h"
#include "register/TAddSalariat.h"
#include "register/TAddUnit.h"
#include "register/TCNPEdit.h"
#include "RegisterFixture.h"
#include "rules/CalendarMonths.h"
#include "ui/ProblemBalloon.h"
#include "ui/TNumericF.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fills a unit that passes every check the name and fiscal code do not decide.
std::function<void(TAddUnit *)> fillUnit(const QString &name, const QString &fiscalCode)
{
    // Captures by value, because the function runs later, inside Execute, when the caller's
    // temporary strings are gone. The county and the trade register are left as the dialog has
    // them.
    return [=](TAddUnit *d) {
        d->NumeU->setText(name);
        d->LocU->setText(QStringLiteral("BRASOV"));
        d->CF->setText(fiscalCode);
    };
}

} // namespace

void DialogsTest::init()
{
    // The last problem outlives a test. Qt Test calls init before each data row too, and
    // contractValidation relies on an empty message when a contract is saved.
    ProblemBalloon::clearLast();
}

void DialogsTest::unitDialogCleansAndChecks()
{
    TestDatabase db;
    TAddUnit dialog(db.dm);
    bool stayedOpen = false;
    answerDialog<TAddUnit>(
        &dialog,
        [](TAddUnit *d) {
            QCOMPARE(d->Titlu->text(), QStringLiteral("Adaugare Unitate"));
            QTest::keyClicks(d->NumeU, QStringLiteral(" alfa  prod srl"));
            QTest::keyClicks(d->LocU, QStringLiteral("brasov"));
            QTest::keyClicks(d->CF, QStringLiteral("18547291"));
        },
        &stayedOpen);
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QVERIFY(stayedOpen);
    // Typed in capitals, cleaned and put back, and stopped at the first wrong input.
    QCOMPARE(dialog.NumeU->text(), QStringLiteral("ALFA PROD SRL"));
    QCOMPARE(dialog.LocU->text(), QStringLiteral("BRASOV"));
    QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Cod fiscal incorect!"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CF"));

    // Double quotes in the name are refused, never dropped: the name stays as typed.
    answerDialog<TAddUnit>(
        &dialog,
        [](TAddUnit *d) {
            fillUnit(QStringLiteral("ALFA"), QStringLiteral("18547290"))(d);
            d->NumeU->setText(QStringLiteral("ALFA \"PROD\"  SRL"));
        },
        &stayedOpen);
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QVERIFY(stayedOpen);
    QCOMPARE(ProblemBalloon::last().message,
             QStringLiteral("Denumirea nu poate contine ghilimele (\"). Scrieti-o fara ele."));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("NumeU"));
    QCOMPARE(dialog.NumeU->text(), QStringLiteral("ALFA \"PROD\"  SRL"));

    // A valid personal code passes as fiscal code; the trade register must begin J or F.
    answerDialog<TAddUnit>(
        &dialog,
        [](TAddUnit *d) {
            fillUnit(QStringLiteral("ALFA"), QStringLiteral("1800101080016"))(d);
            d->RJ->setText(QStringLiteral("C40/1"));
        },
        &stayedOpen);
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Registrul Comertului incorect!"));

    answerDialog<TAddUnit>(
        &dialog, fillUnit(QStringLiteral("ALFA"), QStringLiteral("1800101080016")), &stayedOpen);
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
    QVERIFY(!stayedOpen);
    QCOMPARE(dialog.record().fiscalCode, QStringLiteral("1800101080016"));

    cancelDialog<TAddUnit>(&dialog, [](TAddUnit *d) { d->NumeU->setText(QStringLiteral("BETA")); });
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
}

void DialogsTest::unitDialogDuplicateName()
{
    TestDatabase db;
    db.addUnit(3, QStringLiteral("ALFA"));
    db.addUnit(4, QStringLiteral("BETA"));
    TAddUnit dialog(db.dm);
    // The same good fiscal code is used throughout, so the name alone decides whether the dialog
    // accepts.
    const auto fill = [](const QString &name) {
        return fillUnit(name, QStringLiteral("18547290"));
    };
    // A new unit has no name of its own to keep, so ALFA, held by unit 3, is refused.
    answerDialog<TAddUnit>(&dialog, fill(QStringLiteral("ALFA")));
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QCOMPARE(ProblemBalloon::last().message,
             QStringLiteral("Aveti deja aceasta unitate in lista!"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("NumeU"));

    // A changed unit keeps its own name; it may not take another unit's.
    answerDialog<TAddUnit>(&dialog, fill(QStringLiteral("ALFA")));
    QVERIFY(dialog.Execute(QStringLiteral("3")));
    QCOMPARE(dialog.Titlu->text(), QStringLiteral("Modificare Unitate"));
    // BETA belongs to unit 4, so unit 3 may not take it.
    answerDialog<TAddUnit>(&dialog, fill(QStringLiteral("BETA")));
    QVERIFY(!dialog.Execute(QStringLiteral("3")));
    // Names compare with letter case.
    answerDialog<TAddUnit>(&dialog, fill(QStringLiteral("Alfa")));
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
}

void DialogsTest::unitDialogKeepsCounty()
{
    TestDatabase db;
    TAddUnit dialog(db.dm);
    QCOMPARE(dialog.JudU->currentText(), QStringLiteral("ALBA"));
    QCOMPARE(dialog.JudU->count(), 48);
    QCOMPARE(dialog.JudU->itemText(47), QStringLiteral("SECTOR 6"));
    cancelDialog<TAddUnit>(&dialog, [](TAddUnit *d) {
        d->JudU->setCurrentText(QStringLiteral("CLUJ"));
        d->NumeU->setText(QStringLiteral("X"));
    });
    dialog.Execute(QStringLiteral("-1"));
    dialog.ResetFields();
    QCOMPARE(dialog.JudU->currentText(), QStringLiteral("CLUJ"));
    QVERIFY(dialog.NumeU->text().isEmpty());

    // A stored county written in small letters is chosen; an unknown one leaves no choice.
    dialog.load({QStringLiteral("A"), {}, {}, QStringLiteral("sibiu"), {}, {}, {}, {}});
    QCOMPARE(dialog.JudU->currentText(), QStringLiteral("SIBIU"));
    dialog.load({QStringLiteral("A"), {}, {}, QStringLiteral("ATLANTIDA"), {}, {}, {}, {}});
    QCOMPARE(dialog.record().county, QString());

    // Once the administration names the office's county, a new unit starts with it.
    db.dm.WriteSettingNumber(QStringLiteral("CONST"), QStringLiteral("JUDET"),
                             12 * core::fixedpoint::One);
    cancelDialog<TAddUnit>(
        &dialog, [](TAddUnit *d) { QCOMPARE(d->JudU->currentText(), QStringLiteral("CLUJ")); });
    dialog.JudU->setCurrentText(QStringLiteral("SIBIU"));
    dialog.Execute(QStringLiteral("-1"));
}

void DialogsTest::countyTypeAheadKeepsItsChoice_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("current one matches") << "BRAILA"
                                         << "BRA"
                                         << "BRAILA";
    QTest::newRow("first that matches") << "ALBA"
                                        << "BRA"
                                        << "BRASOV";
    QTest::newRow("small letters") << "ALBA"
                                   << "cluj"
                                   << "CLUJ";
    QTest::newRow("with a blank") << "ALBA"
                                  << "SECTOR 3"
                                  << "SECTOR 3";
    QTest::newRow("nothing matches") << "SIBIU"
                                     << "XY"
                                     << "SIBIU";
}

void DialogsTest::countyTypeAheadKeepsItsChoice()
{
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    TestDatabase db;
    TAddUnit dialog(db.dm);
    cancelDialog<TAddUnit>(&dialog, [&](TAddUnit *d) {
        d->JudU->setCurrentText(shown);
        d->JudU->setFocus();
        QTest::keyClicks(d->JudU, typed);
        QTest::keyClick(d->JudU, Qt::Key_Return);
        QCOMPARE(d->JudU->currentText(), chosen);
    });
    dialog.Execute(QStringLiteral("-1"));
}

void DialogsTest::employeeDialogDefaults()
{
    TAddSalariat dialog;
    // These fields are given values before the dialog runs, to show which ones Execute resets: the
    // document type, name and personal code go back, the county stays.
    dialog.TipCI->setCurrentIndex(2);
    dialog.Jud->setCurrentText(QStringLiteral("IASI"));
    dialog.Nume->setText(QStringLiteral("ION"));
    dialog.CNP->setText(QStringLiteral("1800101080016"));
    QDate shownCi;
    cancelDialog<TAddSalariat>(&dialog, [&](TAddSalariat *d) {
        QCOMPARE(d->Titlu->text(), QStringLiteral("Adaugare Salariat"));
        // Read while the dialog is open, since this is the date the user would see; it is compared
        // once Execute has returned.
        shownCi = d->CIData->date();
    });
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    const QDate yearAgo = OneYearBefore(QDate::currentDate());
    QCOMPARE(shownCi, yearAgo);
    QCOMPARE(dialog.PMData->date(), yearAgo);
    QCOMPARE(dialog.TipCI->currentText(), QStringLiteral("C.I."));
    QCOMPARE(dialog.Jud->currentText(), QStringLiteral("IASI"));
    QVERIFY(dialog.Nume->text().isEmpty());
    QVERIFY(dialog.CNP->text().isEmpty());
}

void DialogsTest::employeeDialogChecks()
{
    TAddSalariat dialog;
    const auto fill = [](const QString &name, const QString &cnp) {
        return std::function<void(TAddSalariat *)>([=](TAddSalariat *d) {
            d->Nume->setText(name);
            d->CNP->setText(cnp);
            d->CIElib->setText(QStringLiteral("SPCLEP  \"SIBIU\""));
        });
    };
    // "IO" is refused and "ION" accepted further down, so a name needs three characters. The
    // personal code is good here and cannot be the reason.
    answerDialog<TAddSalariat>(&dialog,
                               fill(QStringLiteral("IO"), QStringLiteral("1800101080016")));
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Nu ati scris Numele si prenumele!"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("Nume"));
    // The issuer's text is cleaned although the dialog was refused, so cleaning does not wait for
    // the checks to pass.
    QCOMPARE(dialog.CIElib->text(), QStringLiteral("SPCLEP SIBIU"));

    // The last digit is a check digit. The weighted sum of the first twelve is 138, and 138 mod 11
    // is 6, so the code ending in 6 is good and the one ending in 7 is not.
    answerDialog<TAddSalariat>(&dialog,
                               fill(QStringLiteral("ION"), QStringLiteral("1800101080017")));
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QCOMPARE(ProblemBalloon::last().message, QStringLiteral("C.N.P. incorect!"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CNP"));

    answerDialog<TAddSalariat>(&dialog,
                               fill(QStringLiteral("ION"), QStringLiteral("1800101080016")));
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
}

void DialogsTest::employeeDialogTypesInCapitals()
{
    TAddSalariat dialog;
    // The dialog is not executed here, so the change to capitals must work from construction on.
    // Each field has to start empty, or the comparison with "AB" fails.
    for (QLineEdit *e : {dialog.Nume, dialog.Loc, dialog.Tel, dialog.CISeria, dialog.CINr,
                         dialog.CIElib, dialog.PMSeria, dialog.PMNr}) {
        QTest::keyClicks(e, QStringLiteral("ab"));
        QCOMPARE(e->text(), QStringLiteral("AB"));
    }
    // The address keeps the letter case it was typed in.
    QTest::keyClicks(dialog.Adresa, QStringLiteral("Str. ab"));
    QCOMPARE(dialog.Adresa->text(), QStringLiteral("Str. ab"));
}

void DialogsTest::contractDefaults()
{
    TestDatabase db;
    TAddCIM dialog(db.dm);
    cancelDialog<TAddCIM>(&dialog, [](TAddCIM *d) {
        QCOMPARE(d->Titlu->text(), QStringLiteral("Adaugare C.I.M."));
        QVERIFY(d->NrC->text().isEmpty());
        QCOMPARE(d->DataC->date(), QDate::currentDate());
        QCOMPARE(d->DataStart->date(), QDate::currentDate());
        QVERIFY(d->CIMC1->isChecked());
        QVERIFY(d->NrLuni->text().isEmpty());
        QVERIFY(d->CIMH1->isChecked());
        QCOMPARE(d->OreZi->text(), QStringLiteral("8"));
        QCOMPARE(d->OreSapt->text(), QStringLiteral("40"));
        QCOMPARE(d->ZileCon->text(), QStringLiteral("20"));
        QVERIFY(d->Salar->text().isEmpty());
        // No occupation is chosen for the clerk: the first of the list is rarely the one.
        QCOMPARE(d->FunctiaX->currentIndex(), -1);
        QVERIFY(d->CorX->text().isEmpty());
        QCOMPARE(d->FunctiaX->maxVisibleItems(), 8);
    });
    QVERIFY(!dialog.Execute(QStringLiteral("-1")));
    QStringList names;
    for (int i = 0; i < dialog.FunctiaX->count(); ++i)
        names << dialog.FunctiaX->itemText(i);
    QCOMPARE(names, QStringList({"ANALIST", "BUCATAR", "FUNCTIONAR ADMINISTRATIV",
                                 "SPECIALIST IN MARKETING SI RELATII PUBLICE PENTRU PRODUSE "
                                 "ALIMENTARE",
                                 "SUDOR"}));
}

void DialogsTest::contractArithmetic()
{
    TestDatabase db;
    TAddCIM dialog(db.dm);
    // Gives the start values, 8 and 40 hours among them, without opening the dialog.
    dialog.ResetFields();

    // The weekly hours follow as five times the daily ones: 6 * 5 = 30.
    dialog.OreZi->setText(QStringLiteral("6"));
    QCOMPARE(dialog.OreSapt->text(), QStringLiteral("30"));
    // The weekly hours can be set apart from the daily ones, and choosing CIMH2 must leave both as
    // typed. Going back to CIMH1 restores 8 and 40.
    dialog.OreSapt->setText(QStringLiteral("25"));
    QTest::mouseClick(dialog.CIMH2, Qt::LeftButton);
    QCOMPARE(dialog.OreZi->text(), QStringLiteral("6"));
    QCOMPARE(dialog.OreSapt->text(), QStringLiteral("25"));
    QTest::mouseClick(dialog.CIMH1, Qt::LeftButton);
    QCOMPARE(dialog.OreZi->text(), QStringLiteral("8"));
    QCOMPARE(dialog.OreSapt->text(), QStringLiteral("40"));

    // The stop date is the start plus whole calendar months. Where the day does not exist the last
    // day of the month is taken: 31 January plus 1 gives 29 February in 2024 and 28 in 2023. Empty
    // months count as 0.
    const struct
    {
        QDate start;
        const char *months;
        QDate stop;
    } cases[] = {
        {QDate(2024, 3, 15), "12", QDate(2025, 3, 15)},
        {QDate(2024, 1, 31), "1", QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), "1", QDate(2023, 2, 28)},
        {QDate(2024, 5, 10), "", QDate(2024, 5, 10)},
    };
    for (const auto &c : cases) {
        // A line edit reports a change only when its text differs, and two neighbouring cases both
        // use "1". Setting 99 first makes the next setText a real change and moves the stop date
        // away from the expected one.
        dialog.NrLuni->setText(QStringLiteral("99"));
        dialog.DataStart->setDate(c.start);
        dialog.NrLuni->setText(QLatin1String(c.months));
        QCOMPARE(dialog.DataStop->date(), c.stop);
    }
    // Moving the start date moves the stop date with it, the months kept.
    dialog.NrLuni->setText(QStringLiteral("12"));
    dialog.DataStart->setDate(QDate(2020, 1, 31));
    QCOMPARE(dialog.DataStop->date(), QDate(2021, 1, 31));
    // A new contract leaves the stop date as it was.
    dialog.ResetFields();
    QCOMPARE(dialog.DataStop->date(), QDate(2021, 1, 31));
}

void DialogsTest::contractValidation_data()
{
    QTest::addColumn<bool>("fixedTerm");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QDate>("stop"); // set after the months; null keeps the computed one
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("fixed term without months") << true << "" << QDate() << "2000"
                                               << "Nu ati scris Numar luni!"
                                               << "NrLuni";
    QTest::newRow("fixed term with 0 months") << true << "0" << QDate() << "2000"
                                              << "Nu ati scris Numar luni!"
                                              << "NrLuni";
    // The start is 1 March 2024, set in contractValidation. A stop on that same day is refused
    // like an earlier one, so it has to be strictly later.
    QTest::newRow("stop moved to the start") << true << "6" << QDate(2024, 3, 1) << "2000"
                                             << "Data incorecta!"
                                             << "DataStop";
    QTest::newRow("stop before the start") << true << "6" << QDate(2024, 2, 1) << "2000"
                                           << "Data incorecta!"
                                           << "DataStop";
    // Together with the row "salary 1" this fixes the bound: 0.50 is refused and 1 is accepted.
    QTest::newRow("salary under 1") << false << "" << QDate() << "0.50"
                                    << "Lipseste salariul!"
                                    << "Salar";
    QTest::newRow("no salary") << false << "" << QDate() << ""
                               << "Lipseste salariul!"
                               << "Salar";
    // An empty message means the contract must be saved. These rows go on to the checks of the
    // stored record.
    QTest::newRow("salary 1") << false << "" << QDate() << "1"
                              << ""
                              << "";
    QTest::newRow("fixed term, good") << true << "6" << QDate() << "2500.75"
                                      << ""
                                      << "";
}

void DialogsTest::contractValidation()
{
    QFETCH(bool, fixedTerm);
    QFETCH(QString, months);
    QFETCH(QDate, stop);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TestDatabase db;
    TAddCIM dialog(db.dm);
    bool stayedOpen = false;
    answerDialog<TAddCIM>(
        &dialog,
        [&](TAddCIM *d) {
            d->DataStart->setDate(QDate(2024, 3, 1));
            (fixedTerm ? d->CIMC2 : d->CIMC1)->setChecked(true);
            d->NrLuni->setText(months);
            if (stop.isValid())
                d->DataStop->setDate(stop);
            d->OreZi->setText(QStringLiteral("7"));
            d->FunctiaX->setCurrentIndex(1);
            d->Salar->setText(salary);
        },
        &stayedOpen);
    const bool saved = dialog.Execute(QStringLiteral("-1"));
    QCOMPARE(saved, message.isEmpty());
    QCOMPARE(stayedOpen, !message.isEmpty());
    QCOMPARE(ProblemBalloon::last().message, message);
    QCOMPARE(ProblemBalloon::last().controlName, field);
    if (saved) {
        const ContractRecord c = dialog.record();
        QCOMPARE(c.number, QStringLiteral("0")); // an empty number is stored as 0
        QCOMPARE(c.hoursPerWeek, QStringLiteral("35"));
        QCOMPARE(c.salary, salary);
        QCOMPARE(c.fixedTerm, fixedTerm);
        // An indefinite contract keeps 0 months and its start date as stop date.
        QCOMPARE(c.months, fixedTerm ? months : QStringLiteral("0"));
        QCOMPARE(c.stop, fixedTerm ? QStringLiteral("01.09.2024") : QStringLiteral("01.03.2024"));
    }
}

void DialogsTest::contractOccupationChoice()
{
    TestDatabase db;
    TAddCIM dialog(db.dm);
    // The code a repeated name takes is that of the first row the name-ordered list gives.
    const QStringList sudor =
        db.rows(QStringLiteral("SELECT COR, FUNCTIA FROM \"%1/COR.dbf\" ORDER BY FUNCTIA"))
            .filter(QStringLiteral("|SUDOR"));
    QCOMPARE(sudor.size(), 2);
    const QString firstSudor = sudor.first().section(QLatin1Char('|'), 0, 0);

    const QString longName =
        QStringLiteral("SPECIALIST IN MARKETING SI RELATII PUBLICE PENTRU PRODUSE ALIMENTARE");
    answerDialog<TAddCIM>(&dialog, [&](TAddCIM *d) {
        d->FunctiaX->setFocus();
        // Typing in the closed list finds the name.
        QTest::keyClicks(d->FunctiaX, QStringLiteral("SU"));
        QCOMPARE(d->FunctiaX->currentText(), QStringLiteral("SUDOR"));
        QCOMPARE(d->CorX->text(), firstSudor);
        d->FunctiaX->setFocus();
        // Keys typed within this interval are joined to the earlier ones; without the pause the
        // search would be for "SUSPEC" and not "SPEC".
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(d->FunctiaX, QStringLiteral("SPEC"));
        QCOMPARE(d->FunctiaX->currentText(), longName);
        QCOMPARE(d->CorX->text(), QStringLiteral("243103"));
        // An empty salary would be refused. The default contract is of indefinite term, so nothing
        // else is needed to save it.
        d->Salar->setText(QStringLiteral("3000"));
    });
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
    // The contract's column holds 50 characters: the name's first 50 are kept.
    QCOMPARE(dialog.record().occupation, longName.left(50).trimmed());
    QCOMPARE(dialog.record().occupationCode, QStringLiteral("243103"));

    // Loading the stored, shortened name finds the full one again.
    dialog.ResetFields();
    // The occupation is not written into this record by hand. The checks below hold only if
    // ResetFields leaves the choice in place and record returns it shortened.
    ContractRecord stored = dialog.record();
    // An indefinite contract is stored with 0 months.
    stored.months = QStringLiteral("0");
    dialog.load(stored);
    QCOMPARE(dialog.FunctiaX->currentText(), longName);
    QCOMPARE(dialog.CorX->text(), QStringLiteral("243103"));
}

void DialogsTest::contractOccupationSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("occupation");
    QTest::addColumn<QString>("code");
    const QString marketing =
        QStringLiteral("SPECIALIST IN MARKETING SI RELATII PUBLICE PENTRU PRODUSE ALIMENTARE");
    QTest::newRow("name with a blank") << "CONTABIL SEF"
                                       << "CONTABIL SEF"
                                       << "121103";
    QTest::newRow("end of a name") << "SEF"
                                   << "CONTABIL SEF"
                                   << "121103";
    QTest::newRow("middle, small letters") << "marketing si" << marketing << "243103";
    QTest::newRow("beginning before middle") << "SU"
                                             << "SUDOR"
                                             << "721208";
    QTest::newRow("whole code") << "512001"
                                << "BUCATAR"
                                << "512001";
    QTest::newRow("start of a code") << "4110"
                                     << "FUNCTIONAR ADMINISTRATIV"
                                     << "411001";
    QTest::newRow("second code of a repeated name") << "721207"
                                                    << "SUDOR"
                                                    << "721207";
    QTest::newRow("nothing matches, nothing chosen") << "XYZ"
                                                     << ""
                                                     << "";
}

void DialogsTest::contractOccupationSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, occupation);
    QFETCH(QString, code);
    TestDatabase db;
    // "SU" begins "SUDOR" and sits inside "CONSULTANT", which comes first in the list.
    db.exec(QStringLiteral("INSERT INTO \"%1/Cor.dbf\" (COR, FUNCTIA) VALUES (121103, "
                           "\"CONTABIL SEF\")"));
    db.exec(QStringLiteral("INSERT INTO \"%1/Cor.dbf\" (COR, FUNCTIA) VALUES (242101, "
                           "\"CONSULTANT\")"));
    TAddCIM dialog(db.dm);
    answerDialog<TAddCIM>(&dialog, [&](TAddCIM *d) {
        d->FunctiaX->setFocus();
        QTest::keyClicks(d->FunctiaX, typed);
        // A blank inside the typed name searches on instead of opening the list.
        QVERIFY(!d->FunctiaX->view()->isVisible());
        QCOMPARE(d->FunctiaX->currentText(), occupation);
        QCOMPARE(d->CorX->text(), code);
        d->Salar->setText(QStringLiteral("3000"));
    });
    const bool saved = dialog.Execute(QStringLiteral("-1"));
    if (occupation.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(ProblemBalloon::last().message,
                 QStringLiteral("Alegeti functia / meseria din lista!"));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("FunctiaX"));
        return;
    }
    QVERIFY(saved);
    QCOMPARE(dialog.record().occupation, occupation.left(TAddCIM::OccupationWidth).trimmed());
    QCOMPARE(dialog.record().occupationCode, code);
}
