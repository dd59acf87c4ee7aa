// The register's changes through real tables: each change is one transaction of its rows, its
// companions' rows and its log entry, a failing call of the file layer anywhere in it leaves
// all of them as they were, and an add never reuses an id its table holds.
#include "changes/RegisterChanges.h"

#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "files/Hooks.h"
#include "rules/UserErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <unistd.h>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

namespace tables = core::tables;
using changes::Companions;
using changes::RegisterChanges;
using changes::Subject;

// A companion of the units, as the tables beside the five are: keyed by IDUNIT.
const tables::TableDef &unitNotes()
{
    static const tables::TableDef table{
        QStringLiteral("UnitNote"),
        QStringLiteral("UnitNote.DBF"),
        QStringLiteral("IDUNIT"),
        {QStringLiteral("IDUNIT DECIMAL(10,0)"), QStringLiteral("NOTA CHAR(20)")}};
    return table;
}

void exec(engine::Session &session, const QString &folder, const QString &statement)
{
    engine::Query q(session);
    q.setSql({QString(statement).replace(QStringLiteral("%1"), folder)});
    q.execSql();
}

// The folder every register starts as: a unit (1, ALFA SRL) with an employee (10), a
// contract (100), an act (1000) and a note beside it, and a unit with nobody (2, BETA SA). Made
// once and copied, since the sweeps below start hundreds of registers.
const QTemporaryDir &seeded()
{
    static const QTemporaryDir dir;
    static const bool made = [] {
        engine::Session session;
        DataModule dm(session);
        dm.DataFolder = dm.LocalDataFolder = dir.path();
        dm.CreateTables();
        const QString path = dir.path();
        exec(session, path,
             tables::createStatement(unitNotes(), dm.quotedTable(unitNotes())).join(' '));
        exec(session, path,
             "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
        exec(session, path,
             "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (2, \"BETA SA\")");
        exec(session, path,
             "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, CNP) VALUES (1, 10, "
             "\"POPESCU ION\", \"1800101221144\")");
        exec(session, path,
             "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, SALAR) VALUES (1, "
             "10, 100, 5, \"01.02.2024\", 3000)");
        exec(session, path,
             "INSERT INTO \"%1/Acte.dbf\" (IDACT, IDUNIT, IDSAL, IDCIM, NRA, DATAA, TIPACT, "
             "OBS1) VALUES (1000, 1, 10, 100, 1, \"01.03.2024\", \"CERERE\", \"concediu\")");
        exec(session, path, "INSERT INTO \"%1/UnitNote.dbf\" (IDUNIT, NOTA) VALUES (1, \"veche\")");
        dm.SyncIdCounters();
        return true;
    }();
    (void)made;
    return dir;
}

class Register
{
public:
    Register()
    {
        const QDir from(seeded().path());
        for (const QString &file : from.entryList(QDir::Files | QDir::Hidden))
            QFile::copy(from.filePath(file), dir.filePath(file));
        dm.DataFolder = dm.LocalDataFolder = dir.path();
        dm.WorkstationUser = QStringLiteral("statie - tester");
        dm.AdminOpen = true;
    }

    void exec(const QString &statement) { ::exec(session, dir.path(), statement); }

    // Every table's rows as another program would read them now: through a session of its
    // own, which keeps nothing of ours.
    QStringList everything() const
    {
        engine::Session fresh;
        engine::Query q(fresh);
        QStringList out;
        for (const QString file : {"Unitati", "Salariati", "CIM", "Acte", "Log", "UnitNote"}) {
            q.setSql({"SELECT * FROM \"" + dir.path() + "/" + file + ".dbf\""});
            q.open();
            out << file + ": " + QString::number(q.recordCount());
            for (q.first(); !q.eof(); q.next()) {
                QStringList row;
                for (const QString &field : q.fieldNames())
                    row << q.asString(field);
                out << row.join('|');
            }
            q.close();
        }
        return out;
    }

    QTemporaryDir dir;
    engine::Session session;
    DataModule dm{session};
    engine::Query runner{session};
};

Subject act()
{
    Subject s;
    s.unitId = "1";
    s.unitName = "ALFA SRL";
    s.employeeId = "10";
    s.employeeName = "POPESCU ION";
    s.contractId = "100";
    s.contractNumber = "5";
    s.contractDate = "01.02.2024";
    s.actId = "1000";
    s.tipAct = "CERERE";
    s.actNumber = "1";
    s.actDate = "01.03.2024";
    return s;
}

UnitRecord unitNamed(const QString &name)
{
    UnitRecord u;
    u.name = name;
    u.locality = "CLUJ";
    u.county = "CLUJ";
    u.fiscalCode = "18547290";
    return u;
}

EmployeeRecord employee()
{
    EmployeeRecord e;
    e.name = "IONESCU MARIA";
    e.cnp = "2981231400010";
    return e;
}

ContractRecord contract()
{
    ContractRecord c;
    c.number = "6";
    c.date = "01.06.2024";
    c.start = "03.06.2024";
    c.months = "0";
    c.occupation = "BUCATAR";
    c.occupationCode = "512001";
    c.hoursPerDay = "8";
    c.hoursPerWeek = "40";
    c.holidayDays = "21";
    c.salary = "3500";
    return c;
}

ActRecord request(int number)
{
    ActRecord a;
    a.kind = ActKind::Cerere;
    a.number = number;
    a.date = QDate(2024, 6, 10);
    a.obs1 = "concediu";
    return a;
}

// A note beside the unit, written with the unit's change.
Companions noteOf(const Register &r, const QString &text)
{
    const QString quoted = r.dm.quotedTable(unitNotes());
    return {{unitNotes(), [quoted, text](const QString &id) -> QList<QStringList> {
                 return {{"DELETE FROM " + quoted, "WHERE IDUNIT=" + id},
                         {"INSERT INTO " + quoted + " (IDUNIT, NOTA)",
                          "VALUES (" + id + ", \"" + text + "\")"}};
             }}};
}

struct Case
{
    const char *name;
    std::function<void(RegisterChanges &, const Register &)> change;
};

const std::vector<Case> &everyChange()
{
    static const std::vector<Case> cases = {
        {"add unit", [](RegisterChanges &c,
                        const Register &r) { c.addUnit(unitNamed("GAMA SA"), noteOf(r, "noua")); }},
        {"change unit",
         [](RegisterChanges &c, const Register &r) {
             c.changeUnit(act(), unitNamed("ALFA NOU SRL"), noteOf(r, "schimbata"));
         }},
        {"delete unit", [](RegisterChanges &c, const Register &) { c.deleteUnit(act()); }},
        {"add employee",
         [](RegisterChanges &c, const Register &) { c.addEmployee(act(), employee()); }},
        {"change employee",
         [](RegisterChanges &c, const Register &) { c.changeEmployee(act(), employee()); }},
        {"delete employee", [](RegisterChanges &c, const Register &) { c.deleteEmployee(act()); }},
        {"add contract",
         [](RegisterChanges &c, const Register &) { c.addContract(act(), contract()); }},
        {"change contract",
         [](RegisterChanges &c, const Register &) { c.changeContract(act(), contract()); }},
        {"delete contract", [](RegisterChanges &c, const Register &) { c.deleteContract(act()); }},
        {"add act", [](RegisterChanges &c,
                       const Register &) { c.addAct(act(), request(2), QDate(2024, 6, 10)); }},
        {"change act",
         [](RegisterChanges &c, const Register &) { c.changeAct(act(), request(1)); }},
        {"delete act", [](RegisterChanges &c, const Register &) { c.deleteAct(act()); }},
    };
    return cases;
}

// The calls of the file layer a change writes through, each failing as a full or broken disk
// does: the nth of them fails, the others go through.
struct Fault
{
    const char *what;
    void (*install)(files::Hooks &);
    const char *told; // what the user reads first, whichever layer reported it
};

int g_countdown = 0;
bool g_failed = false;

bool failsNow()
{
    if (g_failed || --g_countdown > 0)
        return false;
    g_failed = true;
    return true;
}

const Fault faults[] = {
    {"write",
     [](files::Hooks &h) {
         h.pwrite = [](int fd, const void *buf, size_t size, off_t offset) -> ssize_t {
             if (failsNow()) {
                 errno = ENOSPC;
                 return -1;
             }
             return ::pwrite(fd, buf, size, offset);
         };
     },
     "Discul este plin: datele nu au putut fi scrise."},
    {"flush",
     [](files::Hooks &h) {
         h.fsync = [](int fd) {
             if (failsNow()) {
                 errno = EIO;
                 return -1;
             }
             return ::fsync(fd);
         };
         h.fdatasync = [](int fd) {
             if (failsNow()) {
                 errno = EIO;
                 return -1;
             }
             return ::fdatasync(fd);
         };
     },
     nullptr},
    {"rename",
     [](files::Hooks &h) {
         h.rename = [](const char *from, const char *to) {
             if (failsNow()) {
                 errno = EIO;
                 return -1;
             }
             return ::rename(from, to);
         };
     },
     nullptr},
};

struct PlainCallsAfter
{
    ~PlainCallsAfter() { files::hooks() = files::defaultHooks(); }
};

// Fails the 1st, 2nd, ... call of the kind, each on a register of its own, until the change
// gets through without meeting it. A change that reports the failure must leave the tables as
// they were; one that got past it (a flush the file layer may do without) must be whole, its
// log entry written. Returns the first failure after which that did not hold, if any.
std::optional<int> sweep(const Case &c, const Fault &fault,
                         const RegisterChanges::OneChange &oneChange)
{
    for (int n = 1;; ++n) {
        Register r;
        RegisterChanges changes(r.dm, r.runner, oneChange);
        const QStringList before = r.everything();
        g_countdown = n;
        g_failed = false;
        bool threw = false;
        {
            PlainCallsAfter plain;
            fault.install(files::hooks());
            try {
                c.change(changes, r);
            } catch (const std::exception &e) {
                threw = true;
                const QString told = UserErrorText(e);
                if (fault.told) {
                    EXPECT_TRUE(told.startsWith(fault.told))
                        << c.name << ", " << fault.what << " " << n << ": " << told.toStdString();
                }
            }
        }
        const QStringList after = r.everything();
        if (!g_failed) {
            EXPECT_FALSE(threw) << c.name;
            EXPECT_GT(n, 1) << c.name << ": no " << fault.what << " to fail";
            return std::nullopt;
        }
        if (threw ? after != before : !after.contains("Log: 1"))
            return n;
        if (n > 500) {
            ADD_FAILURE() << c.name << ": more than 500 calls of " << fault.what;
            return std::nullopt;
        }
    }
}

TEST(RegisterChanges, aFailingCallAnywhereLeavesNoRowAndNoLogLine)
{
    for (const Case &c : everyChange()) {
        for (const Fault &fault : faults) {
            const std::optional<int> leftover = sweep(c, fault, {});
            EXPECT_FALSE(leftover) << c.name << ": changed after failing " << fault.what << " "
                                   << leftover.value_or(0);
        }
    }
}

// The sweep above can fail: without the transaction, a failing write leaves half a change.
TEST(RegisterChanges, withoutTheTransactionAFailingWriteLeavesHalfAChange)
{
    const RegisterChanges::OneChange none = [](const core::tables::TableList &,
                                               const std::function<void()> &statements) {
        statements();
    };
    for (const Case &c : everyChange()) {
        EXPECT_TRUE(sweep(c, faults[0], none)) << c.name;
    }
}

TEST(RegisterChanges, aChangeWritesItsRowsCompanionsAndLogEntry)
{
    Register r;
    RegisterChanges changes(r.dm, r.runner);
    QList<QStringList> ran;
    changes.setStatementObserver([&](const QStringList &sql) { ran << sql; });
    const QString id = changes.addUnit(unitNamed("GAMA SA"), noteOf(r, "noua"));
    EXPECT_EQ(id, "3");
    const QStringList now = r.everything();
    EXPECT_TRUE(now.contains("3|GAMA SA||CLUJ|CLUJ|||18547290|")) << now.join('\n').toStdString();
    EXPECT_TRUE(now.contains("3|noua"));
    EXPECT_TRUE(now.contains("1|veche"));
    ASSERT_EQ(ran.size(), 3); // the unit, then its note's two statements
    EXPECT_TRUE(ran.at(0).first().startsWith("INSERT INTO"));
    engine::Query log(r.session);
    log.setSql({"SELECT ACTIUNE, UTILIZATOR FROM " + r.dm.quotedTable(tables::actionLog())});
    log.open();
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.asString("ACTIUNE"), "Adaugare Unitate: GAMA SA");
    EXPECT_EQ(log.asString("UTILIZATOR"), "statie - tester");
}

// Whatever set a counter back (a restore of an older archive, an older installation), an add
// draws past the ids its table holds instead of writing one of them again.
TEST(RegisterChanges, anAddNeverWritesAnIdItsTableHolds)
{
    Register r;
    r.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (3, \"GAMA SA\")");
    r.dm.SetIdCounter(tables::units().idColumn, 10000); // 1, as a restore left it
    RegisterChanges changes(r.dm, r.runner);
    EXPECT_EQ(changes.addUnit(unitNamed("DELTA SRL")), "4");
    EXPECT_EQ(changes.addUnit(unitNamed("EPSILON SRL")), "5");
    engine::Query ids(r.session);
    ids.setSql({"SELECT IDUNIT FROM " + r.dm.quotedTable(tables::units()) + " ORDER BY IDUNIT"});
    ids.open();
    QStringList seen;
    for (ids.first(); !ids.eof(); ids.next())
        seen << ids.asString("IDUNIT");
    EXPECT_EQ(seen, QStringList({"1", "2", "3", "4", "5"}));
}

// What the rules refuse is never written: the message names the input it is about.
TEST(RegisterChanges, whatTheRulesRefuseIsNotWritten)
{
    const struct
    {
        const char *name;
        std::function<void(RegisterChanges &)> change;
        const char *field;
    } refused[] = {
        {"a unit's name taken", [](RegisterChanges &c) { c.addUnit(unitNamed("ALFA SRL")); },
         "NumeU"},
        {"another unit's name on a change",
         [](RegisterChanges &c) { c.changeUnit(act(), unitNamed("BETA SA")); }, "NumeU"},
        {"an employee without a name",
         [](RegisterChanges &c) {
             EmployeeRecord e = employee();
             e.name.clear();
             c.addEmployee(act(), e);
         },
         "Nume"},
        {"a contract without a salary",
         [](RegisterChanges &c) {
             ContractRecord k = contract();
             k.salary.clear();
             c.addContract(act(), k);
         },
         "Salar"},
        {"an act without a number",
         [](RegisterChanges &c) { c.addAct(act(), request(0), QDate(2024, 6, 10)); }, "NrA"},
        {"an act number the unit gave already this year",
         [](RegisterChanges &c) { c.addAct(act(), request(1), QDate(2024, 6, 10)); }, "NrA"},
    };
    for (const auto &refusal : refused) {
        Register r;
        RegisterChanges changes(r.dm, r.runner);
        const QStringList before = r.everything();
        try {
            refusal.change(changes);
            ADD_FAILURE() << refusal.name << " was accepted";
        } catch (const changes::ChangeRefused &e) {
            EXPECT_EQ(e.problem().field, refusal.field) << refusal.name;
            EXPECT_FALSE(e.problem().message.isEmpty()) << refusal.name;
        }
        EXPECT_EQ(r.everything(), before) << refusal.name;
    }
}

} // namespace
