// The register window's employee operations: statements, log entry and the row it stands on.
#include "EvidentaTest.h"

#include "EvidentaFixture.h"
#include "register/TAddSalariat.h"
#include "register/TCNPEdit.h"
#include "ui/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace evidenta;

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
            // For the online register: the first names apart, the rest left to the defaults.
            d->Prenume->setText(QStringLiteral("ANA MARIA"));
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
    QCOMPARE(ran, QList<QStringList>(
                      {{"INSERT INTO \"" + folder + "/Salariati.dbf\"",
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
                        "\"06.05.2011\")"},
                       {"DELETE FROM \"" + folder + "/SalariatiX.dbf\"", "WHERE IDSAL=13"},
                       {"INSERT INTO \"" + folder +
                            "/SalariatiX.dbf\" (IDUNIT, IDSAL, NUMEF, "
                            "PRENUME, CETATEAN, TARADOM, TIPACTID, SIRUTA)",
                        "VALUES (1, 13, \"\", \"ANA MARIA\", \"\", \"\", \"\", 0)"}}));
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
                   "PMSERIA=\"\",", "PMNR=\"X1\",", "PMDATA=\"11.06.2016\"", "WHERE IDSAL=10"},
                  // Nothing said for the online register: no companion row, the defaults hold.
                  {"DELETE FROM \"" + folder + "/SalariatiX.dbf\"", "WHERE IDSAL=10"}}));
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
                 QStringLiteral("\rDoriti sa stergeti salariatul\rPOPESCU ION ?\r"
                                "Se vor sterge si 2 contracte si 2 acte."));
        QCOMPARE(g_messages.first().kind, TErori::Kind::Warning);
        QCOMPARE(g_messages.first().defaultText, QStringLiteral("&Nu"));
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
                       QStringList{"DELETE FROM \"" + folder + "/SalariatiX.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIMX.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Acte.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/ActeX.dbf\""} + where}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\" ORDER BY IDSAL")),
             QStringList({"11", "12", "14"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\"")), QStringList("102"));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIMX.dbf\"")), QStringList("102"));
    QVERIFY(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")).isEmpty());
}

// Puts a double quote into a stored name by writing to the table file directly, then deletes that
// employee to see how the log entry copes.
void EvidentaTest::quoteInStoredNameStaysOutOfTheLog()
{
    TestDatabase db;
    standardRegister(db);
    // Another program wrote a double quote into a name, which our statements cannot do.
    QFile file(db.dm.DataFolder + QStringLiteral("/Salariati.DBF"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("POPESCU ION");
    // indexOf gives -1 when the name is not found, and replacing at that place would spoil the
    // test data.
    QVERIFY(at > 0);
    // Both texts are 11 bytes long. The records of a DBF file have a fixed width, so a longer or
    // shorter text would shift all that follows.
    bytes.replace(at, 11, "POPESCU \"IO");
    // readAll leaves the position at the end of the file; without going back, the write would
    // append a second copy.
    file.seek(0);
    file.write(bytes);
    file.close();

    // The window is built only after the file is closed, so that it finds the altered name.
    TEvidenta w(db.dm);
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU \"IO"));
        QTest::mouseClick(w.DelSalB, Qt::LeftButton);
    });
    // The quote becomes a blank in the log, which leaves two blanks before IO.
    QCOMPARE(db.lastLog(), QStringLiteral("Stergere Unitatea: ALFA SRL, Salariat: POPESCU  IO"));
    // The employee is gone even with the quote in the name.
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\" ORDER BY IDSAL")),
             QStringList({"11", "12"}));
}
