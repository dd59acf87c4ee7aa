// The register window as a whole: the list chain, the buttons, the display fields, the acts
// on the current contract, the keys, and what a failure leaves behind.
#include "EvidentaTest.h"

#include "acts/ActDialogs.h"
#include "acts/MemoEdit.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "EvidentaFixture.h"
#include "register/TAddCIM.h"
#include "register/TAddSalariat.h"
#include "register/TAddUnit.h"
#include "ui/DataGrid.h"
#include "ui/ProblemBalloon.h"
#include "ui/TNumericF.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace evidenta;

// Qt Test calls this before each test function and each data row. Tests such as deleteUnit count
// g_messages from zero, so listening has to start with an empty list.
void EvidentaTest::init()
{
    listenToMessages();
}

// Qt Test runs this also after a failed check, which returns early from the test, so listening
// does not carry over into the next one.
void EvidentaTest::cleanup()
{
    stopListening();
}

// With no unit there is no parent row, and that passes down the chain: Bx, Cx and Dx filter on the
// key -1, which matches no row, instead of dropping the filter and showing a whole table.
void EvidentaTest::emptyRegister()
{
    TestDatabase db;
    TEvidenta w(db.dm);
    runShown(w, [&] {
        QCOMPARE(w.windowTitle(), QStringLiteral("Evidenta"));
        QCOMPARE(w.size(), QSize(884, 638));
        QCOMPARE(w.NumeU->count(), 0);
        QVERIFY(w.NumeU->currentText().isEmpty());
        QVERIFY(w.AddUnitB->isEnabled());
        QVERIFY(w.CloseBut->isEnabled());
        // One digit per button, 1 for enabled, in the order listed in buttonStates_data. AddUnitB
        // is not among the thirteen and is checked apart: it must stay on, or a first unit could
        // not be entered.
        QCOMPARE(flags(buttonsOf(w)), QStringLiteral("0000000000000"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=-1"));
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=-1"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=-1"));
        QVERIFY(w.Bx->isEmpty() && w.Cx->isEmpty() && w.Dx->isEmpty());
        const QString folder = db.dm.DataFolder;
        QCOMPARE(w.Ax->sql(),
                 QStringList({"SELECT * FROM \"" + folder + "/Unitati.dbf\"", "ORDER BY NUMEU"}));
        QCOMPARE(w.Bx->sql(), QStringList({"SELECT * FROM \"" + folder + "/Salariati.dbf\"",
                                           "ORDER BY IDUNIT, NUME"}));
        QCOMPARE(w.Cx->sql(), QStringList({"SELECT * FROM \"" + folder + "/CIM.dbf\"",
                                           "ORDER BY IDSAL, DATAC"}));
        QCOMPARE(w.Dx->sql(), QStringList({"SELECT * FROM \"" + folder + "/Acte.dbf\"",
                                           "ORDER BY IDCIM, DATAA"}));
    });
    // The lists are closed when the window closes.
    QVERIFY(!w.Ax->isActive() && !w.Bx->isActive() && !w.Cx->isActive() && !w.Dx->isActive());
}

// The rows stop at different depths of the chain and tell which buttons must be on there. An empty
// employee or a contract row of -1 skips that step. The string is read by position: 1111110000000
// enables editUnit to addCim and disables editCim to listAct.
void EvidentaTest::buttonStates_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<int>("contractRow");
    // editUnit delUnit addSal editSal delSal addCim editCim delCim listCim addAct editAct
    // delAct listAct
    QTest::addColumn<QString>("enabled");
    QTest::newRow("unit without employees") << "GOL SRL"
                                            << "" << -1 << "1110000000000";
    QTest::newRow("employee without contracts") << "ALFA SRL"
                                                << "ANDREI MARIA" << -1 << "1111110000000";
    QTest::newRow("contract with acts") << "ALFA SRL"
                                        << "POPESCU ION" << 0 << "1111111111111";
    // Ten digits are on: a contract is enough for adding an act, while changing, deleting and
    // listing acts need an act to stand on.
    QTest::newRow("contract without acts") << "ALFA SRL"
                                           << "POPESCU ION" << 1 << "1111111111000";
}

void EvidentaTest::buttonStates()
{
    QFETCH(QString, unit);
    QFETCH(QString, employee);
    QFETCH(int, contractRow);
    QFETCH(QString, enabled);
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        chooseUnit(w, unit);
        // The order unit, employee, contract matters, because a choice refilters the lists below
        // it and moves their current rows.
        if (!employee.isEmpty())
            chooseEmployee(w, employee);
        if (contractRow >= 0)
            w.SMDBGrid1->setCurrentIndex(w.SMDBGrid1->model()->index(contractRow, 0));
        QCOMPARE(flags(buttonsOf(w)), enabled);
        QVERIFY(w.AddUnitB->isEnabled());
        if (contractRow >= 0)
            QCOMPARE(w.Dx->filter(),
                     QStringLiteral("IDCIM=") + w.Cx->asString(QStringLiteral("IDCIM")));
    });
}

void EvidentaTest::displayFields()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        QAbstractItemModel *employees = w.SMDBGrid3->model();
        // Rows in name order: ANDREI MARIA has no identity document number but a permit,
        // POPESCU ION the other way round; both dates are stored for both.
        QCOMPARE(employees->index(0, 0).data().toString(), QStringLiteral("ANDREI MARIA"));
        // Columns 9 and 12 are the dates of the identity document and of the work permit, counted
        // from 0 in the header order that gridColumns pins down. A column added before them shifts
        // both numbers.
        QCOMPARE(employees->index(0, 9).data().toString(), QStringLiteral("-"));
        QCOMPARE(employees->index(0, 12).data().toString(), QStringLiteral("11.06.2016"));
        QCOMPARE(employees->index(1, 9).data().toString(), QStringLiteral("10.05.2015"));
        QCOMPARE(employees->index(1, 12).data().toString(), QStringLiteral("-"));

        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QAbstractItemModel *contracts = w.SMDBGrid1->model();
        QCOMPARE(column(contracts, 0, QStringLiteral("Pana la")), QStringLiteral("01.08.2024"));
        QCOMPARE(column(contracts, 1, QStringLiteral("Pana la")), QStringLiteral("-"));

        QAbstractItemModel *acts = w.SMDBGrid2->model();
        const QString stop = QStringLiteral("Data incetarii / suspendarii");
        QCOMPARE(acts->rowCount(), 2);
        // The order of the two acts is left open: the expected text follows from the kind read in
        // the same row, a dash for CERERE and the date otherwise.
        for (int r = 0; r < 2; ++r) {
            const QString kind = column(acts, r, QStringLiteral("Tip Act"));
            QCOMPARE(column(acts, r, stop), kind == QLatin1String("CERERE")
                                                ? QStringLiteral("-")
                                                : QStringLiteral("20.03.2024"));
        }
    });
}

void EvidentaTest::gridColumns()
{
    TestDatabase db;
    TEvidenta w(db.dm);
    // Joins the headers into one string, so a mismatch shows the layout as a whole. A band goes in
    // front of its column, which keeps columns of the same name apart, such as "Act de
    // identitate/Data" and "Permis de munca/Data".
    const auto header = [](DataGrid *grid) {
        QStringList out;
        QAbstractItemModel *m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString band =
                m->headerData(c, Qt::Horizontal, QueryTableModel::BandRole).toString();
            out << (band.isEmpty() ? QString() : band + QLatin1Char('/')) +
                       m->headerData(c, Qt::Horizontal).toString();
        }
        return out.join(QLatin1String("; "));
    };
    QCOMPARE(header(w.SMDBGrid3),
             QStringLiteral("Nume si prenume; CNP; Adresa/Localitatea; Adresa/Judetul; "
                            "Adresa/Adresa; Act de identitate/Tip; Act de identitate/Seria; "
                            "Act de identitate/Numar; Act de identitate/Eliberat; "
                            "Act de identitate/Data; Permis de munca/Seria; "
                            "Permis de munca/Numar; Permis de munca/Data"));
    QCOMPARE(header(w.SMDBGrid1),
             QStringLiteral("Contract/Numar; Contract/Data; Perioada/De la; Perioada/Pana la; "
                            "Numar luni; Functia; Ore pe zi; Salariu"));
    QCOMPARE(header(w.SMDBGrid2), QStringLiteral("Tip Act; Detalii; Numar; Din data; "
                                                 "Data incetarii / suspendarii; Mentiuni"));
}

void EvidentaTest::unitChoiceFiltersTheChain()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ALFA SRL"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=1"));
        QCOMPARE(w.Bx->recordCount(), 2);
        // The lists open on their first row: employee 11 sorts first by name in ALFA SRL, so the
        // contracts are filtered on 11.
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=11"));

        // The user steps to the next unit with the keyboard.
        w.NumeU->setFocus();
        // A closed combo box steps to the next item on Down, so the refiltering is set off by the
        // user's own path and not by chooseUnit.
        QTest::keyClick(w.NumeU, Qt::Key_Down);
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("BETA SA"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=2"));
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("VASILE DAN"));
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=12"));
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("102"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=102"));
        QVERIFY(w.Dx->isEmpty());

        QTest::keyClick(w.NumeU, Qt::Key_Down);
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=3"));
        // GOL SRL has a real key but no employees, so the fallback to -1 starts one step lower
        // than in an empty register. For contract 102 above, Dx kept the real key and was merely
        // empty.
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=-1"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=-1"));
    });
}

void EvidentaTest::readOnlyRun()
{
    TestDatabase db;
    standardRegister(db);
    db.dm.AdminOpen = false;
    TEvidenta w(db.dm);
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QVERIFY(!w.AddUnitB->isEnabled());
        // The ninth and thirteenth digits, listCim and listAct, stay on: listing does not need the
        // right to change data.
        QCOMPARE(flags(buttonsOf(w)), QStringLiteral("0000000010001"));
        // Even a handler started another way changes nothing.
        const int logs = db.logCount();
        // A click on a disabled button does nothing, so the handlers are called directly to reach
        // their own check. The empty g_messages shows that they return before asking for
        // confirmation.
        w.DelUnitBClick();
        w.DelCIMBClick();
        QVERIFY(g_messages.isEmpty());
        QCOMPARE(db.logCount(), logs);
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/Unitati.dbf\"")).size(), 3);

    // Rights granted later in the run apply at the next opening.
    db.dm.AdminOpen = true;
    // The same window object opens again, so the right has to be read at each opening and not just
    // in the constructor.
    runShown(w, [&] { QVERIFY(w.AddUnitB->isEnabled() && w.EditUnitB->isEnabled()); });
}

void EvidentaTest::reopeningStartsFromFirstUnit()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] { chooseUnit(w, QStringLiteral("GOL SRL")); });
    // The lists were closed with the first showing and are opened anew. A count of 3 also shows
    // that the combo is refilled; appending would give 6.
    runShown(w, [&] {
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ALFA SRL"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=1"));
        QCOMPARE(w.NumeU->count(), 3);
    });
}

void EvidentaTest::cancelWritesNothing()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const int logs = db.logCount();
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        // The closing is arranged before the click, because the click does not return until the
        // dialog is gone.
        cancelDialog<TAddUnit>(w.addUnitDialog(),
                               [](TAddUnit *d) { d->NumeU->setText(QStringLiteral("NOUA")); });
        QTest::mouseClick(w.AddUnitB, Qt::LeftButton);
        cancelDialog<TAddSalariat>(w.addSalariatDialog());
        QTest::mouseClick(w.EditSalB, Qt::LeftButton);
        cancelDialog<TAddCIM>(w.addCIMDialog());
        QTest::mouseClick(w.AddCIMB, Qt::LeftButton);
        g_answer = TErori::Result::Nu;
        QTest::mouseClick(w.DelCIMB, Qt::LeftButton);
        QTest::mouseClick(w.DelSalB, Qt::LeftButton);
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("POPESCU ION"));
    });
    QVERIFY(ran.isEmpty());
    QCOMPARE(db.logCount(), logs);
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\"")).size(), 3);
}

void EvidentaTest::actsRunOnTheCurrentContract()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QStringList entries;
        for (QAction *a : w.Pop1->actions())
            entries << a->text();
        QCOMPARE(entries,
                 QStringList({"Cerere", "Act aditional", "Decizie", "Adeverinta de vechime"}));

        // Giving up a new decision writes nothing.
        const int logs = db.logCount();
        TAddDecizie *decizie = w.actDialogs().decizie;
        // Queued beforehand, the click on CloseBut runs inside the event loop that trigger starts
        // by opening the dialog; queued after trigger, it would come too late.
        QTimer::singleShot(0, decizie, [decizie] { decizie->CloseBut->click(); });
        w.Decizie1->trigger();
        QCOMPARE(db.logCount(), logs);

        // A request goes to the contract the register stands on, and becomes current.
        w.SMDBGrid1->setCurrentIndex(w.SMDBGrid1->model()->index(1, 0)); // contract 101
        TAddCerere *cerere = w.actDialogs().cerere;
        bool refused = false;
        answerDialog<TAddCerere>(
            cerere,
            [](TAddCerere *d) {
                d->NrA->setText(QStringLiteral("2000"));
                d->DataA->setDate(QDate(2024, 6, 3));
                d->Obs1->setText(QStringLiteral("acordarea concediului de odihna"));
            },
            &refused);
        w.Cerere1->trigger();
        QVERIFY2(!refused, qPrintable(ProblemBalloon::last().message));
        // Contract 101 had no acts, so a count of 1 is the new request alone.
        QCOMPARE(w.Dx->recordCount(), 1);
        QCOMPARE(w.Dx->asString(QStringLiteral("TIPACT")), QStringLiteral("CERERE"));
        QVERIFY(w.EditActB->isEnabled() && w.DelActB->isEnabled() && w.ListActB->isEnabled());

        g_answer = TErori::Result::Da;
        QTest::mouseClick(w.DelActB, Qt::LeftButton);
        QVERIFY(w.Dx->isEmpty());
    });
    // Acts 1000 and 1001 of contract 100 are left, so the delete took the new act 2000 and nothing
    // from the neighbouring contract.
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM, NRA FROM \"%1/Acte.dbf\" ORDER BY IDACT")),
             QStringList({"100|1000", "100|1001"}));
    QCOMPARE(db.lastLog(),
             QStringLiteral("Stergere Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: "
                            "6/01.03.2024, CERERE: 2000/03.06.2024"));
}

void EvidentaTest::failedStatementLeavesWindowUsable()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    const auto damage = [&](const char *file) {
        QFile f(db.dm.DataFolder + QLatin1Char('/') + QLatin1String(file));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a table");
    };
    runShown(w, [&] {
        // The employees go in the second of the unit's four deletes.
        damage("Salariati.DBF");
        bool failed = false;
        try {
            w.DelUnitBClick();
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        // The log entry is part of the delete: a delete that failed is not logged.
        QCOMPARE(db.lastLog(), QString());
        // The reloading flag went with the failure: choosing a unit works again.
        chooseUnit(w, QStringLiteral("GOL SRL"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=3"));

        chooseUnit(w, QStringLiteral("BETA SA"));
        damage("CIM.dbf");
        answerDialog<TAddCIM>(w.addCIMDialog(), [](TAddCIM *d) {
            d->FunctiaX->setCurrentIndex(0);
            d->Salar->setText(QStringLiteral("2000"));
        });
        failed = false;
        try {
            w.AddCIMBClick();
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!w.Cx->controlsDisabled());
    });
}

void EvidentaTest::clickedHandlerErrorIsReported()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        QFile table(db.dm.DataFolder + QStringLiteral("/Salariati.DBF"));
        QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write("not a table");
        // The QFile lives until the lambda ends, so it is closed by hand to get the buffered text
        // on disk before the click.
        table.close();
        g_messages.clear();
        // Through the button's signal: an error that escaped the handler would end the test.
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QVERIFY(!g_messages.isEmpty());
        // The delete asks for confirmation first, so the error is expected as the last message,
        // not as the sole one.
        QCOMPARE(g_messages.last().title, QStringLiteral("Eroare"));
        QCOMPARE(g_messages.last().kind, TErori::Kind::Error);
        QVERIFY2(g_messages.last().text.contains(QStringLiteral("Salariati")),
                 qPrintable(g_messages.last().text));
        QVERIFY(w.isVisible());
    });
}

void EvidentaTest::keys()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    // Starts as true, so the test also fails when the queued steps do not reach Escape.
    bool stillShown = true;
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        w.NumeU->setFocus();
        QTest::keyClick(w.NumeU, Qt::Key_Return);
        QVERIFY(!w.NumeU->hasFocus());
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ALFA SRL"));
        QTest::keyClick(&w, Qt::Key_Escape);
        stillShown = w.isVisible();
        // Execute returns when the window closes; without this reject, an Escape that did nothing
        // would leave the test waiting forever.
        if (stillShown)
            w.reject();
    });
    w.Execute();
    QVERIFY(!stillShown);
}
