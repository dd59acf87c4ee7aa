// The register window's unit operations: statements, log entry and the row it stands on.
#include "EvidentaTest.h"

#include "EvidentaFixture.h"
#include "register/TAddUnit.h"
#include "register/TCNPEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace evidenta;

void EvidentaTest::addUnit()
{
    WatchedRegister r;
    auto &db = r.db;
    auto &w = r.w;
    auto &ran = r.ran;
    const QString &folder = r.folder;
    runShown(w, [&] {
        answerDialog<TAddUnit>(w.addUnitDialog(), [](TAddUnit *d) {
            d->NumeU->setText(QStringLiteral(" DELTA  NOU  SRL"));
            d->LocU->setText(QStringLiteral("CLUJ-NAPOCA"));
            d->AdresaU->setText(QStringLiteral("Str. Noua 3"));
            d->JudU->setCurrentText(QStringLiteral("CLUJ"));
            d->TelU->setText(QStringLiteral("0264 123456"));
            d->RJ->setText(QStringLiteral("J12/34/2010"));
            d->CF->setText(QStringLiteral("18547290"));
            d->Reprez->setText(QStringLiteral("ION ION"));
            d->FormaJ->setCurrentText(QStringLiteral("ASOCIATIE"));
            d->Calitate->setText(QStringLiteral("presedinte"));
            d->CcmData->setText(QStringLiteral("15.01.2024"));
            d->PreavC->setText(QStringLiteral("25"));
            d->ZiPlata->setText(QStringLiteral("a"));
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
    QCOMPARE(ran.size(), 2);
    QCOMPARE(ran.first(), QStringList({"INSERT INTO \"" + folder + "/Unitati.dbf\"",
                                       "(IDUNIT, NUMEU, LOCU, ADRESAU, JUDU, TELU, RJ, CF, REPREZ)",
                                       "VALUES (", "4,", "\"DELTA NOU SRL\",", "\"CLUJ-NAPOCA\",",
                                       "\"Str. Noua 3\",", "\"CLUJ\",", "\"0264 123456\",",
                                       "\"J12/34/2010\",", "\"18547290\",", "\"ION ION\")"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM \"%1/Unitati.dbf\" WHERE IDUNIT=4")),
             QStringList("4|DELTA NOU SRL|Str. Noua 3|CLUJ-NAPOCA|CLUJ|0264 123456|J12/34/2010|"
                         "18547290|ION ION"));
    // What the documents need, in the unit's companion row, in the same change; a pay day that
    // is no number is none.
    QCOMPARE(db.rows(QStringLiteral("SELECT FORMAJ, CALITATE, CCMDATA, ZIPLATA, PREAVC, PREAVD "
                                    "FROM \"%1/UnitatiX.dbf\" WHERE IDUNIT=4")),
             QStringList("ASOCIATIE|presedinte|15.01.2024|0|25|0"));
}

void EvidentaTest::changeUnit()
{
    WatchedRegister r([](TestDatabase &db) {
        db.exec(
            QStringLiteral("UPDATE \"%1/UnitatiX.dbf\" SET APIUSER=\"beta.api\" WHERE IDUNIT=2"));
    });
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
            QCOMPARE(d->FormaJ->currentText(), QStringLiteral("SRL"));
            d->NumeU->setText(QStringLiteral("AAA BETA SA"));
            d->Calitate->setText(QStringLiteral("asociat unic"));
        });
        QTest::mouseClick(w.EditUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("AAA BETA SA"));
        QCOMPARE(w.NumeU->currentIndex(), 0);
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=2"));
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("VASILE DAN"));
    });
    QCOMPARE(db.lastLog(), QStringLiteral("Modificare Unitate: AAA BETA SA"));
    QCOMPARE(ran.size(), 2);
    QCOMPARE(ran.first(),
             QStringList({"UPDATE \"" + folder + "/Unitati.dbf\"", "SET NUMEU=\"AAA BETA SA\",",
                          "LOCU=\"BRASOV\",", "ADRESAU=\"Str. Lunga 1\",", "JUDU=\"BRASOV\",",
                          "TELU=\"0268111222\",", "RJ=\"J08/1/2001\",", "CF=\"18547290\",",
                          "REPREZ=\"POPESCU ION\"", "WHERE IDUNIT=2"}));
    // The companion row is updated in place: a column another part keeps there stays.
    QCOMPARE(ran.last().first(), "UPDATE \"" + folder + "/UnitatiX.dbf\"");
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT, FORMAJ, CALITATE, APIUSER FROM "
                                    "\"%1/UnitatiX.dbf\" WHERE IDUNIT=2")),
             QStringList("2|SRL|asociat unic|beta.api"));
    QCOMPARE(db.rows(QStringLiteral("SELECT NUMEU FROM \"%1/Unitati.dbf\" ORDER BY IDUNIT")),
             QStringList({"ALFA SRL", "AAA BETA SA", "GOL SRL"}));
}

void EvidentaTest::enterAloneNeverDeletes()
{
    WatchedRegister r;
    auto &w = r.w;
    TErori::clearResponder();
    runShown(w, [&] {
        chooseEmployee(w, QStringLiteral("POPESCU ION"));
        for (QPushButton *del : {w.DelUnitB, w.DelSalB, w.DelCIMB}) {
            bool asked = false;
            WhenShown(TErori::instance(), [&] {
                asked = true;
                QTest::keyClick(TErori::instance(), Qt::Key_Return);
                // Had Enter deleted, the report that follows is closed too.
                QTimer::singleShot(300, [] { TErori::instance()->reject(); });
            });
            QTest::mouseClick(del, Qt::LeftButton);
            QVERIFY2(asked, qPrintable(del->objectName()));
        }
    });
    QVERIFY(r.ran.isEmpty());
    QCOMPARE(r.db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/Unitati.dbf\"")).size(), 3);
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
        // The clerk is told what goes with the unit, and Enter alone answers "Nu".
        QCOMPARE(g_messages.first().text,
                 QStringLiteral("\rDoriti sa stergeti unitatea\rALFA SRL ?\r"
                                "Se vor sterge si 2 salariati, 2 contracte si 2 acte."));
        QCOMPARE(g_messages.first().kind, TErori::Kind::Warning);
        QCOMPARE(g_messages.first().buttons, TErori::Button::Da | TErori::Button::Nu);
        QCOMPARE(g_messages.first().defaultText, QStringLiteral("&Nu"));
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
                       QStringList{"DELETE FROM \"" + folder + "/UnitatiX.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Salariati.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/SalariatiX.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/CIMX.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/Acte.dbf\""} + where,
                       QStringList{"DELETE FROM \"" + folder + "/ActeX.dbf\""} + where}));
    // Everything of ALFA SRL is gone, the other units keep theirs.
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/Unitati.dbf\" ORDER BY IDUNIT")),
             QStringList({"2", "3"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDSAL FROM \"%1/Salariati.dbf\"")), QStringList("12"));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\"")), QStringList("102"));
    QVERIFY(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")).isEmpty());
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT FROM \"%1/UnitatiX.dbf\" ORDER BY IDUNIT")),
             QStringList({"2", "3"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIMX.dbf\"")), QStringList("102"));
}

void EvidentaTest::deleteLastUnit()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("SINGURA"));
    db.addEmployee(1, 5, QStringLiteral("ION"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        // No answer is set here: the delete goes through because the answer in force after init is
        // Da.
        QTest::mouseClick(w.DelUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->count(), 0);
        QVERIFY(w.NumeU->currentText().isEmpty());
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=-1"));
        QVERIFY(w.Bx->isEmpty());
        QCOMPARE(flags(buttonsOf(w)), QStringLiteral("0000000000000"));
        QVERIFY(w.AddUnitB->isEnabled());
    });
}
