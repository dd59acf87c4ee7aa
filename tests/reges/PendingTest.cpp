#include "RegisterFolder.h"

#include "reges/Entries.h"
#include "reges/Localities.h"
#include "reges/Pending.h"
#include "reges/RegisterReader.h"
#include "reges/UnitLink.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace reges;

const QDate kToday(2026, 3, 2);
const QString kEmployeeRef = QStringLiteral("beee0a8b-4dca-41bc-906c-e79627452b1e");
const QString kContractRef = QStringLiteral("0c2e8adf-44dc-4a41-b1e5-3c4013f306ac");

// One unit, one employee in Bucharest's third sector, one full-time indefinite contract
// starting on 09.03.2026.
struct Register : RegisterFolder
{
    Register()
    {
        exec(
            "INSERT INTO \"@D/Unitati.dbf\" (IDUNIT, NUMEU, CF) VALUES (1, \"ALFA SRL\", \"123\")");
        employee(10, "POPESCU ION ANDREI", "1800101400017");
        contract(100, 10, 5, "27.02.2026", "09.03.2026");
    }
    void employee(int id, const char *name, const char *cnp)
    {
        exec(QStringLiteral("INSERT INTO \"@D/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, ADRESA, "
                            "JUD, TIPCI, CNP) VALUES (1, %1, \"%2\", \"Bucuresti\", \"STR. "
                            "LIPSCANI 5\", \"SECTOR 3\", \"C.I.\", \"%3\")")
                 .arg(id)
                 .arg(QString::fromUtf8(name), QString::fromLatin1(cnp)));
    }
    void contract(int id, int employee, int number, const char *signedOn, const char *start)
    {
        exec(QStringLiteral("INSERT INTO \"@D/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, CIMC, "
                            "DATASTART, NRLUNI, FUNCTIA, COR, CIMH, OREZI, ORESAPT, ZILECON, "
                            "SALAR) VALUES (1, %1, %2, %3, \"%4\", 0, \"%5\", 0, \"PROGRAMATOR\", "
                            "\"251201\", 0, 8, 40, 21, 4500)")
                 .arg(employee)
                 .arg(id)
                 .arg(number)
                 .arg(QString::fromLatin1(signedOn), QString::fromLatin1(start)));
    }
    void act(int id, int number, const char *date, const char *kind, const char *decision,
             const char *article, const char *stop)
    {
        exec(QStringLiteral("INSERT INTO \"@D/Acte.dbf\" (IDUNIT, IDSAL, IDACT, IDCIM, NRA, DATAA, "
                            "TIPACT, OBS2, TIPDEC, DATASTOP) VALUES (1, 10, %1, 100, %2, \"%3\", "
                            "\"%4\", \"%5\", \"%6\", \"%7\")")
                 .arg(id)
                 .arg(number)
                 .arg(QString::fromLatin1(date), QString::fromLatin1(kind),
                      QString::fromLatin1(article), QString::fromLatin1(decision),
                      QString::fromLatin1(stop)));
    }
    // The unit linked today, its employee and contract found in the register's export.
    void accepted()
    {
        LinkReport report;
        report.employees.push_back({10, 0, kEmployeeRef, {}});
        report.contracts.push_back({10, 100, kContractRef, {}});
        storeLink(dm, readRegisterRows(dm), 1, report, Localities::carried(), kToday);
    }
    std::vector<Entry> entries() { return workOutEntries(dm, kToday); }
    std::vector<Entry> unsettled()
    {
        std::vector<Entry> out;
        for (Entry &e : entries()) {
            if (!isSettled(e.state))
                out.push_back(std::move(e));
        }
        return out;
    }
};

QStringList operations(const std::vector<Entry> &entries)
{
    QStringList ops;
    for (const Entry &e : entries)
        ops.append(operationName(e.operation));
    return ops;
}

TEST(Pending, anUnlinkedUnitIsShownButNotOffered)
{
    Register r;
    const std::vector<Entry> before = r.entries();
    EXPECT_EQ(operations(before), QStringList({"InregistrareSalariat", "AdaugareContract"}));
    for (const Entry &e : before)
        EXPECT_EQ(e.state, EntryState::Unlinked);
    declareNew(r.dm, 1, kToday);
    const std::vector<Entry> after = r.entries();
    ASSERT_EQ(operations(after), QStringList({"InregistrareSalariat", "AdaugareContract"}));
    for (const Entry &e : after) {
        EXPECT_EQ(e.state, EntryState::ToSend) << e.missing.join(", ").toStdString();
        // The day before work starts, for the employee as for the contract.
        EXPECT_EQ(e.deadline, QDate(2026, 3, 8));
    }
    EXPECT_EQ(after[0].facts.employee.siruta, 179169);
    EXPECT_EQ(after[0].facts.employee.surname, QStringLiteral("POPESCU"));
    EXPECT_EQ(after[0].facts.employee.firstNames, QStringLiteral("ION ANDREI"));
    // The ids stay what they were, run after run, until an entry is stored with its own.
    EXPECT_EQ(r.entries()[1].messageId, after[1].messageId);
    EXPECT_NE(after[0].messageId, after[1].messageId);
}

TEST(Pending, anIncompleteEmployeeNamesWhatIsMissing)
{
    Register r;
    r.employee(11, "IONESCU", "");
    r.contract(101, 11, 6, "27.02.2026", "10.03.2026");
    declareNew(r.dm, 1, kToday);
    const std::vector<Entry> entries = r.entries();
    const auto it = std::find_if(entries.begin(), entries.end(), [](const Entry &e) {
        return e.employeeId == 11 && e.operation == Operation::InregistrareSalariat;
    });
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(it->state, EntryState::Incomplete);
    EXPECT_EQ(it->missing, QStringList({"prenumele", "CNP-ul", "cetatenia", "tara de domiciliu"}));
    EXPECT_TRUE(buildEntryMessage(*it, "ana", "Vemora", "1").xml.isEmpty());

    // What the clerk gave in the companion row stands over the defaults.
    r.exec("INSERT INTO \"@D/SalariatiX.dbf\" (IDUNIT, IDSAL, PRENUME, CETATEAN, TARADOM, "
           "SIRUTA) VALUES (1, 11, \"ANA\", \"REPUBLICA MOLDOVA\", \"ROMÂNIA\", 1035)");
    for (const Entry &e : r.entries()) {
        if (e.employeeId != 11 || e.operation != Operation::InregistrareSalariat)
            continue;
        EXPECT_EQ(e.missing, QStringList("CNP-ul"));
        EXPECT_EQ(e.facts.employee.firstNames, QStringLiteral("ANA"));
        EXPECT_EQ(e.facts.employee.citizenship, QStringLiteral("REPUBLICA MOLDOVA"));
        EXPECT_EQ(e.facts.employee.siruta, 1035); // over the Bucharest sector LOC and JUD say
    }
}

// A termination under art. 55 lit. b and under art. 65, a suspension and its end, an additional
// act changing the salary and the hours: each told once the contract is in the register, with
// the contract's id from its addition, never from a later result.
TEST(Pending, theActsOfALinkedContractAreToldWithTheirDeadlines)
{
    Register r;
    r.accepted();
    r.act(1, 1, "20.03.2026", "ACT ADITIONAL", "", "", "20.03.2026");
    r.exec("INSERT INTO \"@D/ActeX.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, DELA, SALAR, OREZI, ORESAPT)"
           " VALUES (1, 10, 100, 1, \"01.04.2026\", 5200, 6, 30)");
    r.act(2, 2, "04.05.2026", "DECIZIE", "suspendare", "art. 54", "11.05.2026");
    r.exec("INSERT INTO \"@D/ActeX.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, SUSPINC) VALUES (1, 10, 100,"
           " 2, \"15.06.2026\")");
    r.act(3, 3, "01.09.2026", "DECIZIE", "incetare", "55 lit. b", "30.09.2026");

    // A later result's Ref kept by a change must not stand for the contract.
    StoredEntry later;
    later.messageId = newMessageId();
    later.operation = QStringLiteral("ModificareContract");
    later.unitId = 1;
    later.employeeId = 10;
    later.contractId = 100;
    later.actId = 99;
    later.state = StoredState::Accepted;
    later.changed = kToday.addDays(-1);
    later.contractRef = QStringLiteral("11111111-2222-3333-4444-555555555555");
    later.values = QStringLiteral("not what the register holds now");
    WriteEntry(r.dm, later);

    const std::vector<Entry> entries = r.unsettled();
    ASSERT_EQ(operations(entries), QStringList({"ModificareContract", "SuspendareContract",
                                                "IncetareSuspendareContract", "IncetareContract"}));
    const std::map<Operation, QDate> deadlines = {
        {Operation::ModificareContract, QDate(2026, 3, 31)},
        {Operation::SuspendareContract, QDate(2026, 5, 10)},
        {Operation::IncetareSuspendareContract, QDate(2026, 6, 14)},
        {Operation::IncetareContract, QDate(2026, 9, 30)},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(operationName(e.operation).toStdString());
        EXPECT_EQ(e.state, EntryState::ToSend) << e.missing.join(", ").toStdString();
        EXPECT_EQ(e.deadline, deadlines.at(e.operation));
        EXPECT_EQ(e.facts.contractRef, kContractRef);
        const BuiltMessage built = buildEntryMessage(e, "ana", "Vemora", "1");
        EXPECT_TRUE(built.ready()) << built.schemaErrors.join("\n").toStdString();
        EXPECT_TRUE(built.xml.contains(kContractRef.toUtf8()));
    }
    EXPECT_EQ(entries[0].facts.contract.salary, 5200);
    EXPECT_EQ(entries[0].facts.contract.time.norm, QStringLiteral("TimpPartial"));
    EXPECT_EQ(entries[0].facts.contract.time.hours, 6);
    EXPECT_EQ(entries[1].facts.suspension.ground, QStringLiteral("Art54"));
    EXPECT_EQ(entries[2].facts.suspension.ended, QDate(2026, 6, 15));
    EXPECT_EQ(entries[3].facts.termination.ground, QStringLiteral("Art55LitB"));

    // Once the register has them, nothing is left, although the change takes effect later.
    std::vector<StoredEntry> told;
    for (const Entry &e : entries) {
        StoredEntry s;
        s.messageId = e.messageId;
        s.operation = operationName(e.operation);
        s.unitId = e.unitId;
        s.employeeId = e.employeeId;
        s.contractId = e.contractId;
        s.actId = e.actId;
        s.state = StoredState::Accepted;
        s.changed = kToday;
        s.values = e.values;
        told.push_back(s);
    }
    WriteEntries(r.dm, told);
    EXPECT_EQ(operations(r.unsettled()), QStringList());
}

TEST(Pending, aDismissalUnderArticle65AndAnActThatSaysNothing)
{
    Register r;
    r.accepted();
    r.act(1, 1, "01.09.2026", "DECIZIE", "incetare", "65", "15.10.2026");
    r.act(2, 2, "20.03.2026", "ACT ADITIONAL", "", "", "20.03.2026");
    const std::vector<Entry> entries = r.unsettled();
    ASSERT_EQ(entries.size(), 2u);
    for (const Entry &e : entries) {
        if (e.operation == Operation::IncetareContract) {
            EXPECT_EQ(e.facts.termination.ground, QStringLiteral("Art65Alin1"));
            EXPECT_EQ(e.state, EntryState::ToSend);
        } else {
            EXPECT_EQ(e.state, EntryState::Incomplete);
            EXPECT_EQ(e.missing.value(0),
                      QStringLiteral("ce modifica actul aditional si de la ce data"));
        }
    }
}

TEST(Pending, aContractChangedWithoutAnActIsCorrectedAndAStoredEntryKeepsItsId)
{
    Register r;
    r.accepted();
    EXPECT_TRUE(r.unsettled().empty());
    // Another workstation changed the salary in the contract itself.
    r.exec("UPDATE \"@D/CIM.dbf\" SET SALAR=4800 WHERE IDCIM=100");
    std::vector<Entry> entries = r.unsettled();
    ASSERT_EQ(operations(entries), QStringList("CorectieContract"));
    EXPECT_EQ(entries[0].facts.contract.salary, 4800);
    EXPECT_EQ(entries[0].deadline, kToday);

    StoredEntry sent;
    sent.messageId = entries[0].messageId;
    sent.operation = QStringLiteral("CorectieContract");
    sent.unitId = 1;
    sent.employeeId = 10;
    sent.contractId = 100;
    sent.state = StoredState::Sent;
    sent.changed = kToday;
    sent.values = entries[0].values;
    WriteEntry(r.dm, sent);
    entries = r.unsettled();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].messageId, sent.messageId);
    EXPECT_EQ(entries[0].state, EntryState::Sent);

    sent.state = StoredState::Accepted;
    WriteEntry(r.dm, sent);
    EXPECT_TRUE(r.unsettled().empty());
}

} // namespace
