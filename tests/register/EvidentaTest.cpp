#include "EvidentaTest.h"

#include "acts/ActDialogs.h"
#include "acts/MemoEdit.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "register/TAddCIM.h"
#include "register/TAddSalariat.h"
#include "register/TAddUnit.h"
#include "register/TCNPEdit.h"
#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "ui/DataGrid.h"
#include "ui/FileOpener.h"
#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QList<MessageCall> g_messages;
TErori::Result g_answer = TErori::Result::Da;

// Runs body while the window is shown, then closes it.
void runShown(TEvidenta &window, const std::function<void()> &body)
{
    QTimer::singleShot(0, &window, [&] {
        body();
        window.reject();
    });
    window.Execute();
}

// Three units: ALFA SRL with two employees (one with two contracts, the first with a
// request and a decision), BETA SA with one employee and contract, GOL SRL with nobody.
void standardRegister(TestDatabase &db)
{
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addUnit(3, QStringLiteral("GOL SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addEmployee(1, 11, QStringLiteral("ANDREI MARIA"), QString(), QStringLiteral("P77"));
    db.addEmployee(2, 12, QStringLiteral("VASILE DAN"));
    db.addContract(1, 10, 100, 5, true, QStringLiteral("01.02.2024"), QStringLiteral("01.08.2024"));
    db.addContract(1, 10, 101, 6, false, QStringLiteral("01.03.2024"),
                   QStringLiteral("01.03.2024"));
    db.addContract(2, 12, 102, 1, false);
    db.addAct(1, 10, 100, 1000, QStringLiteral("CERERE"));
    db.addAct(1, 10, 100, 1001, QStringLiteral("DECIZIE"));
    db.syncIds();
}

// The standard register, then what a test adds to it.
struct StandardDatabase : TestDatabase
{
    explicit StandardDatabase(const std::function<void(TestDatabase &)> &extra)
    {
        standardRegister(*this);
        if (extra)
            extra(*this);
    }
};

// The standard register (and extra) in the window, with every statement the window runs kept
// in ran. Tests take its members by reference, not through a structured binding: clang before
// version 16 does not let a lambda capture one.
struct WatchedRegister
{
    explicit WatchedRegister(const std::function<void(TestDatabase &)> &extra = {}) : db(extra)
    {
        w.setStatementObserver([this](const QStringList &sql) { ran << sql; });
    }
    StandardDatabase db;
    TEvidenta w{db.dm};
    QList<QStringList> ran;
    const QString folder = db.dm.DataFolder;
};

struct Buttons
{
    bool editUnit, delUnit, addSal, editSal, delSal, addCim, editCim, delCim, listCim, addAct,
        editAct, delAct, listAct;
};

Buttons buttonsOf(const TEvidenta &w)
{
    return {w.EditUnitB->isEnabled(), w.DelUnitB->isEnabled(), w.AddSalB->isEnabled(),
            w.EditSalB->isEnabled(),  w.DelSalB->isEnabled(),  w.AddCIMB->isEnabled(),
            w.EditCIMB->isEnabled(),  w.DelCIMB->isEnabled(),  w.ListCIMB->isEnabled(),
            w.AddActB->isEnabled(),   w.EditActB->isEnabled(), w.DelActB->isEnabled(),
            w.ListActB->isEnabled()};
}

QString flags(const Buttons &b)
{
    const bool all[] = {b.editUnit, b.delUnit, b.addSal, b.editSal, b.delSal, b.addCim, b.editCim,
                        b.delCim,   b.listCim, b.addAct, b.editAct, b.delAct, b.listAct};
    QString s;
    for (bool on : all)
        s += on ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void chooseEmployee(TEvidenta &w, const QString &name)
{
    QAbstractItemModel *model = w.SMDBGrid3->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == name) {
            w.SMDBGrid3->setCurrentIndex(model->index(r, 0));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no employee ") + name));
}

void chooseUnit(TEvidenta &w, const QString &name)
{
    const int index = w.NumeU->findText(name);
    QVERIFY(index >= 0);
    w.NumeU->setCurrentIndex(index);
    Q_EMIT w.NumeU->activated(index);
}

QString column(QAbstractItemModel *model, int row, const QString &title)
{
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return model->index(row, c).data().toString();
    }
    return QStringLiteral("<no column ") + title + QLatin1Char('>');
}

} // namespace

void EvidentaTest::init()
{
    g_messages.clear();
    g_answer = TErori::Result::Da;
    TErori::setResponder([](const MessageCall &call) {
        g_messages << call;
        return call.buttons.testFlag(TErori::Button::Da) ? g_answer : TErori::Result::OK;
    });
}

void EvidentaTest::cleanup()
{
    TErori::clearResponder();
}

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
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=11"));

        // The user steps to the next unit with the keyboard.
        w.NumeU->setFocus();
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
        QCOMPARE(flags(buttonsOf(w)), QStringLiteral("0000000010001"));
        // Even a handler started another way changes nothing.
        const int logs = db.logCount();
        w.DelUnitBClick();
        w.DelCIMBClick();
        QVERIFY(g_messages.isEmpty());
        QCOMPARE(db.logCount(), logs);
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/Unitati.dbf\"")).size(), 3);

    // Rights granted later in the run apply at the next opening.
    db.dm.AdminOpen = true;
    runShown(w, [&] { QVERIFY(w.AddUnitB->isEnabled() && w.EditUnitB->isEnabled()); });
}

void EvidentaTest::reopeningStartsFromFirstUnit()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    runShown(w, [&] { chooseUnit(w, QStringLiteral("GOL SRL")); });
    runShown(w, [&] {
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ALFA SRL"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=1"));
        QCOMPARE(w.NumeU->count(), 3);
    });
}

void EvidentaTest::addUnit()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        answerDialog<TAddUnit>(w.addUnitDialog(), [](TAddUnit *d) {
            d->NumeU->setText(QStringLiteral("DELTA \"NOU\"  SRL"));
            d->LocU->setText(QStringLiteral("CLUJ-NAPOCA"));
            d->AdresaU->setText(QStringLiteral("Str. Noua 3"));
            d->JudU->setCurrentText(QStringLiteral("CLUJ"));
            d->TelU->setText(QStringLiteral("0264 123456"));
            d->RJ->setText(QStringLiteral("J12/34/2010"));
            d->CF->setText(QStringLiteral("18547290"));
            d->Reprez->setText(QStringLiteral("ION ION"));
        });
        QTest::mouseClick(w.AddUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("DELTA NOU SRL"));
        QCOMPARE(w.Ax->asString(QStringLiteral("IDUNIT")), QStringLiteral("4"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=4"));
        QVERIFY(w.Bx->isEmpty());
        QVERIFY(w.EditUnitB->isEnabled() && w.AddSalB->isEnabled() && !w.EditSalB->isEnabled());
        QCOMPARE(w.NumeU->count(), 4);
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Adaugare Unitate: DELTA NOU SRL"));
    QCOMPARE(ran.size(), 1);
    QCOMPARE(ran.first(), QStringList({"INSERT INTO \"" + folder + "/Unitati.dbf\"",
                                       "(IDUNIT, NUMEU, LOCU, ADRESAU, JUDU, TELU, RJ, CF, REPREZ)",
                                       "VALUES (", "4,", "\"DELTA NOU SRL\",", "\"CLUJ-NAPOCA\",",
                                       "\"Str. Noua 3\",", "\"CLUJ\",", "\"0264 123456\",",
                                       "\"J12/34/2010\",", "\"18547290\",", "\"ION ION\")"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM \"%1/Unitati.dbf\" WHERE IDUNIT=4")),
             QStringList("4|DELTA NOU SRL|Str. Noua 3|CLUJ-NAPOCA|CLUJ|0264 123456|J12/34/2010|"
                         "18547290|ION ION"));
}

void EvidentaTest::changeUnit()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseUnit(w, QStringLiteral("BETA SA"));
        answerDialog<TAddUnit>(w.addUnitDialog(), [](TAddUnit *d) {
            QCOMPARE(d->Titlu->text(), QStringLiteral("Modificare Unitate"));
            QCOMPARE(d->NumeU->text(), QStringLiteral("BETA SA"));
            QCOMPARE(d->JudU->currentText(), QStringLiteral("BRASOV"));
            d->NumeU->setText(QStringLiteral("AAA BETA SA"));
        });
        QTest::mouseClick(w.EditUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("AAA BETA SA"));
        QCOMPARE(w.NumeU->currentIndex(), 0);
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=2"));
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("VASILE DAN"));
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Modificare Unitate: AAA BETA SA"));
    QCOMPARE(ran, QList<QStringList>(
                      {{"UPDATE \"" + folder + "/Unitati.dbf\"", "SET NUMEU=\"AAA BETA SA\",",
                        "LOCU=\"BRASOV\",", "ADRESAU=\"Str. Lunga 1\",", "JUDU=\"BRASOV\",",
                        "TELU=\"0268111222\",", "RJ=\"J08/1/2001\",", "CF=\"18547290\",",
                        "REPREZ=\"POPESCU ION\"", "WHERE IDUNIT=2"}}));
    QCOMPARE(db.rows(QStringLiteral("SELECT NUMEU FROM \"%1/Unitati.dbf\" ORDER BY IDUNIT")),
             QStringList({"ALFA SRL", "AAA BETA SA", "GOL SRL"}));
}

void EvidentaTest::deleteUnit()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        g_answer = TErori::Result::Nu;
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.first().title, QStringLiteral("Stergere Unitate"));
        QCOMPARE(g_messages.first().text,
                 QStringLiteral("\rDoriti sa stergeti unitatea\rALFA SRL ?"));
        QCOMPARE(g_messages.first().kind, TErori::Kind::Warning);
        QCOMPARE(g_messages.first().buttons, TErori::Button::Da | TErori::Button::Nu);
        QVERIFY(ran.isEmpty());

        g_answer = TErori::Result::Da;
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QCOMPARE(g_messages.size(), 3);
        QCOMPARE(g_messages.last().title, QStringLiteral("Stergere Unitate"));
        QCOMPARE(g_messages.last().text, QStringLiteral("\rUnitatea a fost stearsa."));
        QCOMPARE(g_messages.last().kind, TErori::Kind::Information);
        QCOMPARE(g_messages.last().buttons, TErori::Buttons(TErori::Button::OK));
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("BETA SA"));
        QCOMPARE(w.NumeU->count(), 2);
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=2"));
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=12"));
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Stergere Unitate: ALFA SRL"));
    const QStringList where = {QStringLiteral("WHERE IDUNIT=1")};
    QCOMPARE(ran, QList<QStringList>(
                      {QStringList{"DELETE FROM \"" + folder + "/Unitati.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Salariati.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Acte.dbf\""} + where}));
    // Everything of ALFA SRL is gone, the other units keep theirs.
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/Unitati.dbf\" ORDER BY IDUNIT")),
             QStringList({"2", "3"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\"")), QStringList("12"));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\"")), QStringList("102"));
    QVERIFY(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")).isEmpty());
}

void EvidentaTest::deleteLastUnit()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("SINGURA"));
    db.addEmployee(1, 5, QStringLiteral("ION"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->count(), 0);
        QVERIFY(w.NumeU->currentText().isEmpty());
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=-1"));
        QVERIFY(w.Bx->isEmpty());
        QCOMPARE(flags(buttonsOf(w)), QStringLiteral("0000000000000"));
        QVERIFY(w.AddUnitB->isEnabled());
    });
}

void EvidentaTest::addEmployee()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        answerDialog<TAddSalariat>(w.addSalariatDialog(), [](TAddSalariat *d) {
            d->Nume->setText(QStringLiteral("ZAMFIR  \"ANA\""));
            d->Loc->setText(QStringLiteral("SIBIU"));
            d->Jud->setCurrentText(QStringLiteral("SIBIU"));
            d->Adresa->setText(QStringLiteral("Str. Florilor 7"));
            d->Tel->setText(QStringLiteral("0744111222"));
            d->TipCI->setCurrentText(QStringLiteral("B.I."));
            d->CISeria->setText(QStringLiteral("SB"));
            d->CINr->setText(QStringLiteral("654321"));
            d->CIElib->setText(QStringLiteral("POLITIA SIBIU"));
            d->CIData->setDate(QDate(2010, 4, 5));
            d->CNP->setText(QStringLiteral("2981231400010"));
            d->PMData->setDate(QDate(2011, 5, 6));
        });
        QTest::mouseClick(w.AddSalB, Qt::LeftButton);
        QCOMPARE(w.Bx->asString(QStringLiteral("IDSAL")), QStringLiteral("13"));
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("ZAMFIR ANA"));
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=13"));
        QVERIFY(w.AddCIMB->isEnabled() && !w.EditCIMB->isEnabled());
        QCOMPARE(w.SMDBGrid3->currentIndex().row(), w.Bx->recNo());
        QCOMPARE(column(w.SMDBGrid3->model(), w.Bx->recNo(), QStringLiteral("Data")),
                 QStringLiteral("05.04.2010"));
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Adaugare Unitatea: ALFA SRL, Salariat: ZAMFIR ANA"));
    QCOMPARE(ran, QList<QStringList>({{"INSERT INTO \"" + folder + "/Salariati.dbf\"",
                                       "(IDUNIT, IDSAL, NUME, LOC, ADRESA, JUD, TEL,",
                                       "TIPCI, CISERIA, CINR, CIELIB, CIDATA, CNP, PMSERIA, PMNR, "
                                       "PMDATA)",
                                       "VALUES (",
                                       "1,",
                                       "13,",
                                       "\"ZAMFIR ANA\",",
                                       "\"SIBIU\",",
                                       "\"Str. Florilor 7\",",
                                       "\"SIBIU\",",
                                       "\"0744111222\",",
                                       "\"B.I.\",",
                                       "\"SB\",",
                                       "\"654321\",",
                                       "\"POLITIA SIBIU\",",
                                       "\"05.04.2010\",",
                                       "\"2981231400010\",",
                                       "\"\",",
                                       "\"\",",
                                       "\"06.05.2011\")"}}));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM \"%1/Salariati.dbf\" WHERE IDSAL=13")),
             QStringList("1|13|ZAMFIR ANA|SIBIU|Str. Florilor 7|SIBIU|0744111222|B.I.|SB|654321|"
                         "POLITIA SIBIU|05.04.2010|2981231400010|||06.05.2011"));
}

void EvidentaTest::changeEmployee()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        answerDialog<TAddSalariat>(w.addSalariatDialog(), [](TAddSalariat *d) {
            QCOMPARE(d->Titlu->text(), QStringLiteral("Modificare Salariat"));
            QCOMPARE(d->CNP->text(), QStringLiteral("1800101080016"));
            QCOMPARE(d->CIData->date(), QDate(2015, 5, 10));
            QCOMPARE(d->TipCI->currentText(), QStringLiteral("C.I."));
            d->Nume->setText(QStringLiteral("AAA POPESCU ION"));
            d->PMNr->setText(QStringLiteral("X1"));
        });
        QTest::mouseClick(w.EditSalB, Qt::LeftButton);
        QCOMPARE(w.Bx->asString(QStringLiteral("IDSAL")), QStringLiteral("10"));
        QCOMPARE(w.Bx->recNo(), 0); // now first in name order
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=10"));
        QCOMPARE(w.Cx->recordCount(), 2);
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Modificare Unit: ALFA SRL, Salariat: AAA POPESCU ION"));
    QCOMPARE(ran,
             QList<QStringList>(
                 {{"UPDATE \"" + folder + "/Salariati.dbf\"", "SET NUME=\"AAA POPESCU ION\",",
                   "LOC=\"SIBIU\",", "ADRESA=\"Str. Mica 2\",", "JUD=\"SIBIU\",", "TEL=\"\",",
                   "TIPCI=\"C.I.\",", "CISERIA=\"SB\",", "CINR=\"123456\",",
                   "CIELIB=\"SPCLEP SIBIU\",", "CIDATA=\"10.05.2015\",", "CNP=\"1800101080016\",",
                   "PMSERIA=\"\",", "PMNR=\"X1\",", "PMDATA=\"11.06.2016\"", "WHERE IDSAL=10"}}));
    QCOMPARE(db.rows(QStringLiteral(
                 "SELECT IDUNIT, NUME, PMNR FROM \"%1/Salariati.dbf\" WHERE IDSAL=10")),
             QStringList("1|AAA POPESCU ION|X1"));
}

void EvidentaTest::deleteEmployee()
{
    WatchedRegister r(
        [](TestDatabase &db) { db.addEmployee(1, 14, QStringLiteral("ZAHARIA DAN")); });
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QTest::mouseClick(w.DelSalB, Qt::LeftButton);
        QCOMPARE(g_messages.size(), 2);
        QCOMPARE(g_messages.first().title, QStringLiteral("Stergere Salariat"));
        QCOMPARE(g_messages.first().text,
                 QStringLiteral("\rDoriti sa stergeti salariatul\rPOPESCU ION ?"));
        QCOMPARE(g_messages.first().kind, TErori::Kind::Warning);
        QCOMPARE(g_messages.last().text, QStringLiteral("\rSalariatul a fost sters."));
        QCOMPARE(g_messages.last().kind, TErori::Kind::Information);
        // Back on the unit's first employee.
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("ANDREI MARIA"));
        QCOMPARE(w.Bx->recordCount(), 2);
        QCOMPARE(w.Cx->filter(), QStringLiteral("IDSAL=11"));
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Stergere Unitatea: ALFA SRL, Salariat: POPESCU ION"));
    const QStringList where = {QStringLiteral("WHERE IDSAL=10")};
    QCOMPARE(ran, QList<QStringList>(
                      {QStringList{"DELETE FROM \"" + folder + "/Salariati.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Acte.dbf\""} + where}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\" ORDER BY IDSAL")),
             QStringList({"11", "12", "14"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\"")), QStringList("102"));
    QVERIFY(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")).isEmpty());
}

void EvidentaTest::addContract()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        answerDialog<TAddCIM>(w.addCIMDialog(), [](TAddCIM *d) {
            d->NrC->setText(QStringLiteral("17"));
            d->DataC->setDate(QDate(2024, 1, 20));
            d->DataStart->setDate(QDate(2024, 1, 31));
            d->CIMC2->setChecked(true);
            d->NrLuni->setText(QStringLiteral("1"));
            QCOMPARE(d->DataStop->date(), QDate(2024, 2, 29));
            d->FunctiaX->setCurrentText(QStringLiteral("BUCATAR"));
            Q_EMIT d->FunctiaX->activated(d->FunctiaX->currentIndex());
            QTest::mouseClick(d->CIMH2, Qt::LeftButton);
            d->OreZi->setText(QStringLiteral("4"));
            d->ZileCon->setText(QStringLiteral("21"));
            d->Salar->setText(QStringLiteral("1850.50"));
        });
        QTest::mouseClick(w.AddCIMB, Qt::LeftButton);
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("103"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=103"));
        QVERIFY(w.Dx->isEmpty());
        QVERIFY(w.AddActB->isEnabled() && w.EditCIMB->isEnabled());
        QCOMPARE(w.SMDBGrid1->currentIndex().row(), w.Cx->recNo());
    });
    QCOMPARE(
        db.lastLog(),
        QStringLiteral("Adaugare Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 17/20.01.2024"));
    QCOMPARE(ran, QList<QStringList>({{"INSERT INTO \"" + folder + "/CIM.dbf\"",
                                       "(IDUNIT,  IDSAL,  IDCIM,   NRC, DATAC, CIMC,  DATASTART,",
                                       "DATASTOP, NRLUNI, FUNCTIA, COR, CIMH,  OREZI, ORESAPT,",
                                       "ZILECON,  SALAR)",
                                       "VALUES (",
                                       "1,",
                                       "10,",
                                       "103,",
                                       "17,",
                                       "\"20.01.2024\",",
                                       "1,",
                                       "\"31.01.2024\",",
                                       "\"29.02.2024\",",
                                       "1,",
                                       "\"BUCATAR\",",
                                       "\"512001\",",
                                       "1,",
                                       "4,",
                                       "20,",
                                       "21,",
                                       "1850.50)"}}));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM \"%1/CIM.dbf\" WHERE IDCIM=103")),
             QStringList("1|10|103|17|20.01.2024|1|31.01.2024|29.02.2024|1|BUCATAR|512001|1|4|20|"
                         "21|1850.5"));
}

void EvidentaTest::changeContract()
{
    WatchedRegister r([](TestDatabase &db) {
        // A stored stop date that is not start date plus months.
        db.exec(
            QStringLiteral("UPDATE \"%1/CIM.dbf\" SET DATASTOP=\"15.05.2024\" WHERE IDCIM=100"));
    });
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("100"));
        answerDialog<TAddCIM>(w.addCIMDialog(), [](TAddCIM *d) {
            QCOMPARE(d->Titlu->text(), QStringLiteral("Modificare C.I.M."));
            QVERIFY(d->CIMC2->isChecked());
            QCOMPARE(d->NrLuni->text(), QStringLiteral("6"));
            QCOMPARE(d->DataStop->date(), QDate(2024, 5, 15)); // as stored
            QCOMPARE(d->FunctiaX->currentText(), QStringLiteral("BUCATAR"));
            QCOMPARE(d->OreSapt->text(), QStringLiteral("40"));
            QCOMPARE(d->ZileCon->text(), QStringLiteral("21"));
            QCOMPARE(d->Salar->text(), QStringLiteral("3000.5"));
            d->NrC->setText(QStringLiteral("55"));
        });
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("100"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=100"));
        QCOMPARE(w.Dx->recordCount(), 2);
    });
    QCOMPARE(
        db.lastLog(),
        QStringLiteral("Modificare Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 55/01.02.2024"));
    QCOMPARE(ran,
             QList<QStringList>(
                 {{"UPDATE \"" + folder + "/CIM.dbf\"", "SET NRC=55,", "DATAC=\"01.02.2024\",",
                   "CIMC=1,", "DATASTART=\"01.02.2024\",", "DATASTOP=\"15.05.2024\",", "NRLUNI=6,",
                   "FUNCTIA=\"BUCATAR\",", "COR=\"512001\",", "CIMH=0,", "OREZI=8,", "ORESAPT=40,",
                   "ZILECON=21,", "SALAR=3000.5", "WHERE IDCIM=100"}}));
    QCOMPARE(db.rows(QStringLiteral("SELECT NRC, DATASTOP FROM \"%1/CIM.dbf\" WHERE IDCIM=100")),
             QStringList("55|15.05.2024"));
}

void EvidentaTest::deleteContract()
{
    WatchedRegister r([](TestDatabase &db) {
        // Two contracts stay behind, the later one with an act of its own.
        db.addContract(1, 10, 103, 7, false, QStringLiteral("01.04.2024"),
                       QStringLiteral("01.04.2024"));
        db.addAct(1, 10, 103, 1002, QStringLiteral("CERERE"));
    });
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        QTest::mouseClick(w.DelCIMB, Qt::LeftButton);
        QCOMPARE(g_messages.size(), 2);
        QCOMPARE(g_messages.first().title, QStringLiteral("Stergere C.I.M."));
        QCOMPARE(g_messages.first().text,
                 QStringLiteral("\rDoriti sa stergeti contractul selectat?"));
        QCOMPARE(g_messages.first().kind, TErori::Kind::Confirmation);
        QCOMPARE(g_messages.last().text, QStringLiteral("\rContractul a fost sters!"));
        QCOMPARE(g_messages.last().kind, TErori::Kind::Information);
        // The employee's last contract is current, with its acts below.
        QCOMPARE(w.Cx->recordCount(), 2);
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("103"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=103"));
        QCOMPARE(w.Dx->asString(QStringLiteral("IDACT")), QStringLiteral("1002"));
        QVERIFY(w.EditActB->isEnabled());
    });
    QCOMPARE(
        db.lastLog(),
        QStringLiteral("Stergere Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 5/01.02.2024"));
    const QStringList where = {QStringLiteral("WHERE IDCIM=100")};
    QCOMPARE(ran,
             QList<QStringList>({QStringList{"DELETE FROM \"" + folder + "/Acte.dbf\""} + where,
                                 QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\" ORDER BY IDCIM")),
             QStringList({"101", "102", "103"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")), QStringList("1002"));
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
        QCOMPARE(w.Dx->recordCount(), 1);
        QCOMPARE(w.Dx->asString(QStringLiteral("TIPACT")), QStringLiteral("CERERE"));
        QVERIFY(w.EditActB->isEnabled() && w.DelActB->isEnabled() && w.ListActB->isEnabled());

        g_answer = TErori::Result::Da;
        QTest::mouseClick(w.DelActB, Qt::LeftButton);
        QVERIFY(w.Dx->isEmpty());
    });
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
        QCOMPARE(db.lastLog(), QStringLiteral("Stergere Unitate: ALFA SRL"));
        // The reloading flag went with the failure: choosing a unit works again.
        chooseUnit(w, QStringLiteral("GOL SRL"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=3"));

        chooseUnit(w, QStringLiteral("BETA SA"));
        damage("CIM.dbf");
        answerDialog<TAddCIM>(w.addCIMDialog(),
                              [](TAddCIM *d) { d->Salar->setText(QStringLiteral("2000")); });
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
        table.close();
        g_messages.clear();
        // Through the button's signal: an error that escaped the handler would end the test.
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QVERIFY(!g_messages.isEmpty());
        QCOMPARE(g_messages.last().title, QStringLiteral("Eroare"));
        QCOMPARE(g_messages.last().kind, TErori::Kind::Error);
        QVERIFY2(g_messages.last().text.contains(QStringLiteral("Salariati")),
                 qPrintable(g_messages.last().text));
        QVERIFY(w.isVisible());
    });
}

void EvidentaTest::quoteInStoredNameStaysOutOfTheLog()
{
    TestDatabase db;
    standardRegister(db);
    // Another program wrote a double quote into a name, which our statements cannot do.
    QFile file(db.dm.DataFolder + QStringLiteral("/Salariati.DBF"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("POPESCU ION");
    QVERIFY(at > 0);
    bytes.replace(at, 11, "POPESCU \"IO");
    file.seek(0);
    file.write(bytes);
    file.close();

    TEvidenta w(db.dm);
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU \"IO"));
        QTest::mouseClick(w.DelSalB, Qt::LeftButton);
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Stergere Unitatea: ALFA SRL, Salariat: POPESCU  IO"));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\" ORDER BY IDSAL")),
             QStringList({"11", "12"}));
}

void EvidentaTest::keys()
{
    TestDatabase db;
    standardRegister(db);
    TEvidenta w(db.dm);
    bool stillShown = true;
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        w.NumeU->setFocus();
        QTest::keyClick(w.NumeU, Qt::Key_Return);
        QVERIFY(!w.NumeU->hasFocus());
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ALFA SRL"));
        QTest::keyClick(&w, Qt::Key_Escape);
        stillShown = w.isVisible();
        if (stillShown)
            w.reject();
    });
    w.Execute();
    QVERIFY(!stillShown);
}

namespace {

void writeTemplate(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\ansicpg1250\r\n\\pard " + body + "\\par}\r\n");
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void EvidentaTest::documentsOfTheCurrentRows()
{
    WatchedRegister r([](TestDatabase &db) {
        db.addAct(2, 12, 102, 1002, QStringLiteral("ALTUL"));
        db.syncIds();
    });
    const QString data = r.db.dm.DataFolder;
    const QString temp = r.db.dm.ProgramFolder + QStringLiteral("/TEMP/");
    writeTemplate(data + "/CIM.rtf", "[NumeU]|[Nume]|[NRC]|[NrLuni]|[Salar]");
    writeTemplate(data + "/Cerere.rtf", "Cerere [NrA] [Obs1] [Nume]");
    writeTemplate(data + "/Decizie.rtf", "Decizie [NrA] [Nume]");
    QStringList opened;
    FileOpener::setRecorder([&](const QString &path) { opened << path; });
    QString actDocument;
    QByteArray contract;
    runShown(r.w, [&] {
        chooseEmployee(r.w, QStringLiteral("POPESCU ION"));
        QTest::mouseClick(r.w.ListCIMB, Qt::LeftButton);
        contract = fileText(temp + "CIM0.rtf");
        QTest::mouseClick(r.w.ListActB, Qt::LeftButton);
        actDocument = r.w.Dx->asString(QStringLiteral("TIPACT")) == QLatin1String("CERERE")
                          ? QStringLiteral("Cerere %1 concediu POPESCU ION")
                          : QStringLiteral("Decizie %1 POPESCU ION");
        actDocument = actDocument.arg(r.w.Dx->asString(QStringLiteral("NRA")));
        // An act kind without a template: nothing written, nothing opened, nothing said.
        chooseUnit(r.w, QStringLiteral("BETA SA"));
        QTest::mouseClick(r.w.ListActB, Qt::LeftButton);
        // A template gone: the user is told, nothing is opened.
        QVERIFY(QFile::remove(data + "/CIM.rtf"));
        QTest::mouseClick(r.w.ListCIMB, Qt::LeftButton);
    });
    FileOpener::clearRecorder();
    QCOMPARE(opened, (QStringList{temp + "CIM0.rtf", temp + "Acte0.rtf"}));
    QVERIFY2(contract.contains("ALFA SRL|POPESCU ION|5|6|3000.5"), contract.constData());
    QVERIFY2(fileText(temp + "Acte0.rtf").contains(actDocument.toLatin1()),
             fileText(temp + "Acte0.rtf").constData());
    QVERIFY(!QFile::exists(temp + "Acte1.rtf"));
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.first().kind, TErori::Kind::Error);
    QVERIFY2(g_messages.first().text.contains("Nu gasesc modelul " + data + "/CIM.rtf!"),
             qPrintable(g_messages.first().text));
}
