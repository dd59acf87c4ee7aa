#include "RegisterExportTest.h"

#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "ui/DataGrid.h"
#include "ui/FileOpener.h"
#include "WorkbookPeers.h"

#include <QAction>
#include <QComboBox>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

void RegisterExportTest::eachListAsShownWithoutMovingTheLists()
{
    TestDatabase db;
    QTemporaryDir windows;
    db.dm.WindowsFolder = windows.path();
    // Code page 1250 holds the cedilla forms of s and t; workbooks print them with a comma below.
    const QString stored = QStringLiteral("\u015eTEFAN \u0162\u0102RAN");
    const QString stefan = QStringLiteral("\u0218TEFAN \u021A\u0102RAN");
    const QString street = QStringLiteral("Str. V\u00e2n\u0103torilor \u00een\u021Belep\u0219i");
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, stored);
    db.exec(QStringLiteral("UPDATE \"%1/Salariati.dbf\" SET ADRESA=\"") + street +
            QStringLiteral("\" WHERE IDSAL=10"));
    db.addEmployee(1, 11, QStringLiteral("POPESCU ION"), QStringLiteral("654321"),
                   QStringLiteral("777"));
    db.addEmployee(2, 20, QStringLiteral("ANTON DAN"));
    db.addContract(1, 10, 100, 7, true);
    db.addContract(1, 10, 101, 8, false, QStringLiteral("01.03.2024"));
    db.addContract(1, 11, 102, 9, true);
    db.addAct(1, 10, 100, 1000, QStringLiteral("ACT ADITIONAL"));
    db.addAct(1, 10, 100, 1001, QStringLiteral("CERERE"));
    db.exec(QStringLiteral("UPDATE \"%1/Acte.dbf\" SET DATAA=\"06.03.2024\" WHERE IDACT=1001"));
    db.addAct(1, 10, 101, 1002, QStringLiteral("DECIZIE"));

    TEvidenta w(db.dm);
    QStringList opened;
    FileOpener::setRecorder([&opened](const QString &path) { opened << path; });
    QList<QList<QStringList>> sheets;
    QList<QJsonObject> dumps;
    QStringList before;
    QStringList after;
    const auto where = [&w] {
        return QStringList{w.NumeU->currentText(), w.Bx->asString("IDSAL"), w.Cx->asString("IDCIM"),
                           w.Dx->asString("IDACT"), QString::number(w.Dx->recordCount())};
    };
    WhenShown(&w, [&] {
        w.standOn({1, 10, 100});
        before = where();
        for (QWidget *list :
             std::initializer_list<QWidget *>{w.NumeU, w.SMDBGrid3, w.SMDBGrid1, w.SMDBGrid2}) {
            QAction *entry = list->findChild<QAction *>("ExportInExcel");
            QVERIFY2(entry && list->actions().contains(entry), qPrintable(list->objectName()));
            QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
            entry->trigger();
            // A report nobody holds open gives its name to the next one: read it now.
            QCOMPARE(opened.size(), sheets.size() + 1);
            sheets << peers::sheetRows(opened.last());
            dumps << peers::dump(opened.last());
        }
        after = where();
        w.reject();
    });
    w.Execute();
    FileOpener::clearRecorder();
    QCOMPARE(before, (QStringList{"ALFA SRL", "10", "100", "1000", "2"}));
    QCOMPARE(after, before);

    QCOMPARE(opened, QStringList(4, windows.path() + "/TEMP/Rap0.xls"));
    const QString unitRow = "t:BRASOV|t:Str. Lunga 1|t:BRASOV|t:0268111222|t:J08/1/2001|"
                            "t:18547290|t:POPESCU ION";
    const QString employeeRow = "t:SIBIU|t:SIBIU|t:%1|t:C.I.|t:SB|t:%2|t:SPCLEP SIBIU|"
                                "d:10.05.2015";
    const QList<QStringList> expected[] = {
        // Every unit, whatever is chosen.
        {{"t:Unitati"},
         {},
         {"t:Denumire unitate", "t:Localitatea", "t:Adresa", "t:Judetul", "t:Telefon",
          "t:Registrul comertului", "t:Cod fiscal", "t:Reprezentant legal"},
         ("t:ALFA SRL|" + unitRow).split('|'),
         ("t:BETA SA|" + unitRow).split('|')},
        // The chosen unit's employees; texts of digits stay texts.
        {{"t:Salariati - ALFA SRL"},
         {},
         {"t:Nume si prenume", "t:CNP", "t:Adresa", "", "", "t:Act de identitate", "", "", "", "",
          "t:Permis de munca"},
         {"", "", "t:Localitatea", "t:Judetul", "t:Adresa", "t:Tip", "t:Seria", "t:Numar",
          "t:Eliberat", "t:Data", "t:Seria", "t:Numar", "t:Data"},
         ("t:POPESCU ION|t:1800101080016|" + employeeRow.arg("Str. Mica 2", "654321") +
          "||t:777|d:11.06.2016")
             .split('|'),
         ("t:" + stefan + "|t:1800101080016|" + employeeRow.arg(street, "123456") + "|||t:-")
             .split('|')},
        // The current employee's contracts; an indefinite one has no end.
        {{"t:Contracte de munca - " + stefan + " - ALFA SRL"},
         {},
         {"t:Contract", "", "t:Perioada", "", "t:Numar luni", "t:Functia", "t:Ore pe zi",
          "t:Salariu"},
         {"t:Numar", "t:Data", "t:De la", "t:Pana la"},
         {"n:7", "d:01.02.2024", "d:01.02.2024", "d:01.08.2024", "n:6", "t:BUCATAR", "n:8",
          "n:3000.5"},
         {"n:8", "d:01.03.2024", "d:01.03.2024", "t:-", "n:0", "t:BUCATAR", "n:8", "n:3000.5"}},
        // The current contract's acts.
        {{"t:Alte acte - " + stefan + " - contract nr. 7 din 01.02.2024 - ALFA SRL"},
         {},
         {"t:Tip Act", "t:Detalii", "t:Numar", "t:Din data", "t:Data incetarii / suspendarii",
          "t:Mentiuni"},
         {"t:ACT ADITIONAL", "", "n:1000", "d:05.03.2024", "d:20.03.2024", "t:concediu"},
         {"t:CERERE", "", "n:1001", "d:06.03.2024", "t:-", "t:concediu"}},
    };
    QCOMPARE(sheets.size(), 4);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(sheets[n], expected[n]);
    const QJsonObject &contracts = dumps[2];
    QCOMPARE(contracts.value("formats").toObject().value("H5").toString(), QStringLiteral("0.00"));
    QCOMPARE(contracts.value("formats").toObject().value("B5").toString(),
             QStringLiteral("dd.mm.yyyy"));
    QCOMPARE(contracts.value("bold").toObject().value("A3").toString(), QStringLiteral("bold 10"));
}
