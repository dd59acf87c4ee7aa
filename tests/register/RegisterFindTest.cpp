#include "RegisterFindTest.h"

#include "engine/dbf/Parallel.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "register/PersonFinder.h"
#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "rules/PersonSearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

// The rows the finder's list shows, and whether its name and code columns are wide enough
// for every text in them.
QStringList shownRows(const PersonFinder &finder, bool &fits)
{
    // The cast relies on the completer's popup being a QTreeView; findChild returns the finder's
    // completer, which must exist.
    auto *list = static_cast<QTreeView *>(finder.findChild<QCompleter *>()->popup());
    const QAbstractItemModel *model = list->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it has to be
    // called through the base class.
    const QAbstractItemView *view = list;
    fits = list->columnWidth(0) >= view->sizeHintForColumn(0) &&
           list->columnWidth(1) >= view->sizeHintForColumn(1);
    return rows;
}

} // namespace

// Follows one window through several searches. What each step shows is copied into strings on the
// spot, because the next search changes both the matches and the list.
void RegisterFindTest::pickingAMatchOpensItsUnitOnTheEmployee()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addEmployee(2, 20, QStringLiteral("ANTON DAN"));
    db.addEmployee(2, 21,
                   QString::fromUtf8("\xC5\x9E"
                                     "TEFAN MARIA"));
    // Sets this employee apart from the shared code, so that "2900" finds one person.
    db.exec(QStringLiteral("UPDATE \"%1/Salariati.dbf\" SET CNP=\"2900101123456\" WHERE IDSAL=21"));
    TEvidenta w(db.dm);
    QStringList matches;
    QStringList listed;
    bool fits = false;
    QStringList listedByCode;
    bool fitsByCode = false;
    QStringList standing;
    QStringList renamed;
    WhenShown(&w, [&] {
        // An employee added while the window is open is found too: the field reads on focus.
        db.addEmployee(1, 11, QStringLiteral("STEFANESCU IOAN"));
        // Lower case without the cedilla must find both names. ŞTEFAN MARIA is expected first:
        // with Ş taken as S, the names differ at the seventh character, where a space sorts before
        // E.
        w.Finder->search(QStringLiteral("stefan"));
        for (const people::Person *p : w.Finder->matches())
            matches << p->name + '|' + p->cnp + '|' + p->unitName;
        listed = shownRows(*w.Finder, fits);
        // ANTON DAN is also in BETA SA, so standing on ŞTEFAN MARIA afterwards shows that the
        // employee was selected and not just the unit.
        w.Finder->pick(0);
        standing << w.NumeU->currentText() << w.Bx->asString("NUME");
        w.Finder->search(QStringLiteral("2900"));
        listedByCode = shownRows(*w.Finder, fitsByCode);
        QTest::keyClick(w.Cauta, Qt::Key_Return);
        standing << w.NumeU->currentText() << w.Bx->asString("IDSAL");
        // Another workstation renames the unit: the next search reads the people again.
        engine::Session other;
        // Written through a session of its own, so the window's session does not make the change
        // and the finder has to notice it in the table.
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
    QCOMPARE(matches, (QStringList{QString::fromUtf8("\xC5\x9E"
                                                     "TEFAN MARIA|2900101123456|BETA SA"),
                                   "STEFANESCU IOAN|1800101080016|ALFA SRL"}));
    // The list shows the matches, and only them once a later search finds fewer.
    QCOMPARE(listed, matches);
    QCOMPARE(listedByCode, QStringList{matches.first()});
    QVERIFY(fits);
    QVERIFY(fitsByCode);
    QCOMPARE(standing, (QStringList{"BETA SA",
                                    QString::fromUtf8("\xC5\x9E"
                                                      "TEFAN MARIA"),
                                    "BETA SA", "21"}));
    QCOMPARE(renamed, QStringList{QString::fromUtf8("\xC5\x9E"
                                                    "TEFAN MARIA|GAMA SA")});
}

// Ties of name are shown by unit name, then by id; an employee whose unit is gone has no unit
// name; a deleted one is not found. However the reading and the sorting are split.
void RegisterFindTest::wordsAnywhereAndEmptyAtEveryOpening()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QString::fromUtf8("M\xC3\x82NDRU ANA-MARIA \xC3\x8ENGRID"));
    db.addEmployee(1, 11, QStringLiteral("MANDRU ION"));
    TEvidenta w(db.dm);
    QStringList found;
    WhenShown(&w, [&] {
        w.Cauta->setText(QStringLiteral("mandru ingrid"));
        w.Finder->search(w.Cauta->text());
        for (const people::Person *p : w.Finder->matches())
            found << p->name;
        w.reject();
    });
    w.Execute();
    QCOMPARE(found, QStringList{QString::fromUtf8("M\xC3\x82NDRU ANA-MARIA \xC3\x8ENGRID")});
    QString shownAtOpening = QStringLiteral("not opened");
    WhenShown(&w, [&] {
        shownAtOpening = w.Cauta->text();
        w.reject();
    });
    w.Execute();
    QCOMPARE(shownAtOpening, QString());
}

// Ties of name are shown by unit name, then by id; an employee whose unit is gone has no unit
// name; a deleted one is not found. However the reading and the sorting are split.
void RegisterFindTest::everyLiveEmployeeIsFoundInNameThenUnitOrder()
{
    // Five employees share both name and code, so only the unit name and the ids can order them.
    // They are added in an order that differs from the expected one.
    TestDatabase db;
    db.addUnit(1, QStringLiteral("BETA SA"));
    db.addUnit(2, QStringLiteral("ALFA SRL"));
    db.addUnit(3, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPA ION"));
    db.addEmployee(2, 12, QStringLiteral("POPA ION"));
    db.addEmployee(3, 11, QStringLiteral("POPA ION"));
    // Units 2 and 3 have the same name, which makes the id decide. The expected order 9, 11, 12
    // puts unit 3 before unit 2, so it is the employee's id that counts and not the unit's.
    db.addEmployee(3, 9, QStringLiteral("POPA ION"));
    // There is no unit 9. The employee is still found, and the empty unit name sorts before ALFA
    // SRL.
    db.addEmployee(9, 13, QStringLiteral("POPA ION"));
    // The literal is broken after \x9E because the E of ERBAN is a hex digit and would otherwise
    // be read as part of the escape.
    db.addEmployee(1, 14,
                   QString::fromUtf8("\xC5\x9E"
                                     "ERBAN ANA"));
    db.addEmployee(2, 15, QStringLiteral("SERBAN ANA"));
    db.addEmployee(2, 16, QStringLiteral("POPA IONELA"));
    // The stored code begins with a blank. It must be shown without it and still be found by
    // "2850".
    db.exec(QStringLiteral("UPDATE \"%1/Salariati.dbf\" SET CNP=\" 285010112345\" WHERE IDSAL=14"));
    // Its name contains an "a", so the first search below would list it if deleted rows were read.
    db.exec(QStringLiteral("DELETE FROM \"%1/Salariati.dbf\" WHERE IDSAL=16"));
    // Reads the people anew on each call, so the reading runs under the current split as well as
    // the sorting. The limit of 50 is well above the seven live employees, so it cuts nothing off.
    const auto found = [&](const QString &text) {
        const people::PersonIndex index = people::ReadPeople(db.dm);
        QStringList rows;
        for (const people::Person *p : index.find(text, 50))
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(p->name, p->cnp, p->unitName)
                        .arg(p->unitId)
                        .arg(p->employeeId);
        return rows;
    };
    const QString serban = QString::fromUtf8("\xC5\x9E"
                                             "ERBAN ANA|285010112345|BETA SA|1|14");
    const QStringList byName{"POPA ION|1800101080016||9|13",
                             "POPA ION|1800101080016|ALFA SRL|3|9",
                             "POPA ION|1800101080016|ALFA SRL|3|11",
                             "POPA ION|1800101080016|ALFA SRL|2|12",
                             "POPA ION|1800101080016|BETA SA|1|10",
                             "SERBAN ANA|1800101080016|ALFA SRL|2|15",
                             serban};
    // One thread as the plain case, then two ways of dividing the work. The minimum ranges are
    // tiny because there are only eight employee rows to divide.
    const struct
    {
        int threads;
        qint64 minRange;
    } splits[] = {{1, 0}, {4, 1}, {3, 2}};
    for (const auto &split : splits) {
        // A named object, so it lasts for the three searches of this pass and is gone before the
        // next split is set.
        const engine::Parallel::Override splitting(split.threads, split.minRange);
        QCOMPARE(found(QStringLiteral("a")), byName);
        // A search by code: the first six share 1800101080016, and only ŞERBAN ANA has another
        // one.
        QCOMPARE(found(QStringLiteral("1800")), byName.first(6));
        QCOMPARE(found(QStringLiteral("2850")), QStringList{serban});
    }
}

// Another program wrote the employees with a date for the name and a number for the code:
// they are found and shown as a query shows them.
void RegisterFindTest::columnsOfOtherTypesAreFoundAsShown()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    const QString employees = db.dm.tablePath(core::tables::employees());
    // The fixture has already created this table with the usual column types; its file must go
    // before the table can be created with others.
    QVERIFY(QFile::remove(db.session.tables().resolve(employees)));
    db.exec(QStringLiteral("CREATE TABLE \"%1/Salariati.dbf\" (IDUNIT DECIMAL(10,0), "
                           "IDSAL DECIMAL(10,0), NUME DATE, CNP DECIMAL(13,0))"));
    db.exec(QStringLiteral("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, CNP) VALUES "
                           "(1, 10, \"05.03.2024\", 1800101080016)"));
    db.exec(QStringLiteral("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, CNP) VALUES "
                           "(1, 11, \"01.12.2023\", 2850101123456)"));
    const people::PersonIndex index = people::ReadPeople(db.dm);
    const auto found = [&](const QString &text) {
        QStringList rows;
        for (const people::Person *p : index.find(text, 50))
            rows << p->name + '|' + p->cnp + '|' + p->unitName;
        return rows;
    };
    // ".20" stands in the middle of "05.03.2024", so the date is searched as its shown text and
    // not just from the start.
    QCOMPARE(found(QStringLiteral(".20")), (QStringList{"01.12.2023|2850101123456|ALFA SRL",
                                                        "05.03.2024|1800101080016|ALFA SRL"}));
    QCOMPARE(found(QStringLiteral("1800")), QStringList{"05.03.2024|1800101080016|ALFA SRL"});
}
