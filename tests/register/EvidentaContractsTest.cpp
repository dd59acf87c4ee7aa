// The register window's contract operations: statements, log entry and the row it stands on.
#include "EvidentaTest.h"

#include "EvidentaFixture.h"
#include "register/TAddCIM.h"
#include "ui/DataGrid.h"
#include "ui/TNumericF.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace evidenta;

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
            d->Proba->setText(QStringLiteral("10"));
            d->LocTip->setCurrentIndex(2);
            d->Transport->setText(QStringLiteral("microbuzul firmei"));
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
    QCOMPARE(ran.size(), 2);
    QCOMPARE(ran.first(), QStringList({"INSERT INTO \"" + folder + "/CIM.dbf\"",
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
                                       "1850.5)"}));
    // The documents' data in the contract's companion row, in the same change.
    QCOMPARE(db.rows(QStringLiteral("SELECT IDUNIT, IDSAL, IDCIM, PROBA, LOCTIP, TRANSPORT FROM "
                                    "\"%1/CIMX.dbf\" WHERE IDCIM=103")),
             QStringList("1|10|103|10|2|microbuzul firmei"));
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
        db.exec(QStringLiteral("UPDATE \"%1/CIMX.dbf\" SET TIPCTR=\"ContractIndividualMunca\" "
                               "WHERE IDCIM=100"));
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
            QCOMPARE(d->Salar->text(), QStringLiteral("3.000,50"));
            QCOMPARE(d->Proba->text(), QStringLiteral("30"));
            d->NrC->setText(QStringLiteral("55"));
            d->PreavD->setText(QStringLiteral("15"));
        });
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
        QCOMPARE(w.Cx->asString(QStringLiteral("IDCIM")), QStringLiteral("100"));
        QCOMPARE(w.Dx->filter(), QStringLiteral("IDCIM=100"));
        QCOMPARE(w.Dx->recordCount(), 2);
    });
    QCOMPARE(
        db.lastLog(),
        QStringLiteral("Modificare Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 55/01.02.2024"));
    QCOMPARE(ran.size(), 2);
    QCOMPARE(
        ran.first(),
        QStringList({"UPDATE \"" + folder + "/CIM.dbf\"", "SET NRC=55,", "DATAC=\"01.02.2024\",",
                     "CIMC=1,", "DATASTART=\"01.02.2024\",", "DATASTOP=\"15.05.2024\",",
                     "NRLUNI=6,", "FUNCTIA=\"BUCATAR\",", "COR=\"512001\",", "CIMH=0,", "OREZI=8,",
                     "ORESAPT=40,", "ZILECON=21,", "SALAR=3000.5", "WHERE IDCIM=100"}));
    // Updated in place: the online register's columns of the row stay.
    QCOMPARE(db.rows(QStringLiteral("SELECT PROBA, PREAVD, TIPCTR FROM \"%1/CIMX.dbf\" WHERE "
                                    "IDCIM=100")),
             QStringList("30|15|ContractIndividualMunca"));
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
                                 QStringList{"DELETE FROM \"" + folder + "/ActeX.dbf\""} + where,
                                 QStringList{"DELETE FROM \"" + folder + "/CIM.dbf\""} + where,
                                 QStringList{"DELETE FROM \"" + folder + "/CIMX.dbf\""} + where}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIM.dbf\" ORDER BY IDCIM")),
             QStringList({"101", "102", "103"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDCIM FROM \"%1/CIMX.dbf\" ORDER BY IDCIM")),
             QStringList({"101", "102", "103"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT IDACT FROM \"%1/Acte.dbf\"")), QStringList("1002"));
}
