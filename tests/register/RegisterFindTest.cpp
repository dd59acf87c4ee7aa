#include "RegisterFindTest.h"

#include "RegisterFixture.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "register/PersonFinder.h"
#include "register/TEvidenta.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

void RegisterFindTest::pickingAMatchOpensItsUnitOnTheEmployee()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addEmployee(2, 20, QStringLiteral("ANTON DAN"));
    db.addEmployee(2, 21, QString::fromUtf8("\xC5\x9E" "TEFAN MARIA"));
    db.exec(QStringLiteral("UPDATE \"%1/Salariati.dbf\" SET CNP=\"2900101123456\" WHERE IDSAL=21"));
    TEvidenta w(db.dm);
    QStringList matches;
    QStringList standing;
    QStringList renamed;
    WhenShown(&w, [&] {
        // An employee added while the window is open is found too: the field reads on focus.
        db.addEmployee(1, 11, QStringLiteral("STEFANESCU IOAN"));
        w.Finder->search(QStringLiteral("stefan"));
        for (const people::Person *p : w.Finder->matches())
            matches << p->name + '|' + p->cnp + '|' + p->unitName;
        w.Finder->pick(0);
        standing << w.NumeU->currentText() << w.Bx->asString("NUME");
        w.Finder->search(QStringLiteral("2900"));
        QTest::keyClick(w.Cauta, Qt::Key_Return);
        standing << w.NumeU->currentText() << w.Bx->asString("IDSAL");
        // Another workstation renames the unit: the next search reads the people again.
        engine::Session other;
        other.execute(
            QStringLiteral("UPDATE \"%1/Unitati.dbf\" SET NUMEU=\"GAMA SA\" WHERE IDUNIT=2")
                .arg(db.folder())
                .toUtf8());
        w.Finder->search(QStringLiteral("2900"));
        for (const people::Person *p : w.Finder->matches())
            renamed << p->name + '|' + p->unitName;
        w.reject();
    });
    w.Execute();
    QCOMPARE(matches, (QStringList{QString::fromUtf8("\xC5\x9E" "TEFAN MARIA|2900101123456|BETA SA"),
                                   "STEFANESCU IOAN|1800101080016|ALFA SRL"}));
    QCOMPARE(standing, (QStringList{"BETA SA", QString::fromUtf8("\xC5\x9E" "TEFAN MARIA"),
                                    "BETA SA", "21"}));
    QCOMPARE(renamed, QStringList{QString::fromUtf8("\xC5\x9E" "TEFAN MARIA|GAMA SA")});
}
