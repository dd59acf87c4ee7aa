#include "RegisterExchangeTest.h"

#include "FakeRegister.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "reges/Message.h"
#include "regesapi/ApiError.h"
#include "regesapi/RegisterExchange.h"
#include "regesapi/UnitApiUser.h"
#include "rules/EachRow.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace regesapi;
using reges::StoredEntry;
using reges::StoredState;

namespace {

struct Database
{
    QTemporaryDir dir;
    engine::Session session;
    DataModule dm{session};
    Database()
    {
        dm.ProgramFolder = dm.DataFolder = dm.LocalDataFolder = dir.path();
        dm.CreateTables();
    }
    StoredEntry entry(const QString &messageId) const
    {
        for (const StoredEntry &e : reges::ReadEntries(const_cast<DataModule &>(dm)))
            if (e.messageId == messageId)
                return e;
        return {};
    }
};

// A database folder whose sender is signed on to a fake register of its own.
struct Connected
{
    explicit Connected(const QStringList &options = {},
                       const QString &password = QStringLiteral("parola"))
        : server(options), client(server, password)
    {
    }
    FakeRegister server;
    Database db;
    FakeClient client;
};

reges::MessageFacts facts(reges::Operation operation, const QString &employeeRef = {},
                          const QString &contractRef = {})
{
    reges::MessageFacts f;
    f.operation = operation;
    f.header = reges::headerNow(reges::newMessageId(), QStringLiteral("test"),
                                QStringLiteral("Vemora"), QStringLiteral("1"));
    f.employeeRef = employeeRef;
    f.contractRef = contractRef;
    f.employee = {QStringLiteral("POPESCU"),
                  QStringLiteral("MARIA"),
                  QStringLiteral("2900615123456"),
                  QStringLiteral("STR. LALELELOR NR. 3"),
                  179141,
                  QStringLiteral("ROMÂNIA"),
                  QStringLiteral("ROMÂNIA"),
                  QStringLiteral("CarteIdentitate"),
                  QDate(1990, 6, 15)};
    reges::ContractFacts &c = f.contract;
    c.number = QStringLiteral("17");
    c.signedOn = c.enteredOn = QDate(2027, 1, 5);
    c.start = QDate(2027, 1, 11);
    c.corCode = 263102;
    c.corEdition = 10;
    c.salary = 7800;
    c.type = QStringLiteral("ContractIndividualMunca");
    c.time = {QStringLiteral("NormaIntreaga840"), 8, QStringLiteral("OrePeZi"),
              QStringLiteral("OreDeZi"), QStringLiteral("Zilnic")};
    f.justification = {QStringLiteral("Decizie"), QStringLiteral("7"), QDate(2027, 3, 1)};
    f.termination = {QDate(2027, 3, 1), QStringLiteral("Art55LitB"), QString()};
    return f;
}

Outgoing outgoing(const reges::MessageFacts &f, qint64 employeeId, qint64 contractId)
{
    const reges::BuiltMessage built = reges::buildMessage(f);
    if (!built.ready())
        qWarning() << built.missing << built.schemaErrors;
    Outgoing o;
    o.entry.messageId = f.header.messageId;
    o.entry.operation = reges::operationName(f.operation);
    o.entry.unitId = 1;
    o.entry.employeeId = employeeId;
    o.entry.contractId = contractId;
    o.xml = built.xml;
    return o;
}

int messagesReceived(const FakeRegister &server)
{
    return server.state().value(QStringLiteral("messages")).toArray().size();
}

constexpr std::chrono::milliseconds kBudget{5000};
constexpr std::chrono::milliseconds kPause{50};
const auto ignore = [](const QString &) {};

} // namespace

void RegisterExchangeTest::firstSendUsesTheRegistersIdsAndKeepsTheContracts()
{
    Connected c;
    QVERIFY(c.server.started());
    FakeRegister &server = c.server;
    Database &db = c.db;
    RegisterApi &api = c.client.api;
    RegisterExchange exchange(db.dm, api, kBudget, ignore);

    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    QVERIFY(!employee.xml.isEmpty());
    exchange.send(employee);
    QCOMPARE(db.entry(employee.entry.messageId).state, StoredState::Sent);
    QVERIFY(!db.entry(employee.entry.messageId).receipt.isEmpty());
    QCOMPARE(exchange.collectResults(kBudget, kPause), 1);
    const StoredEntry registered = db.entry(employee.entry.messageId);
    QCOMPARE(registered.state, StoredState::Accepted);
    QVERIFY(!registered.employeeRef.isEmpty());

    const Outgoing contract =
        outgoing(facts(reges::Operation::AdaugareContract, registered.employeeRef), 41, 57);
    exchange.send(contract);
    QCOMPARE(exchange.collectResults(kBudget, kPause), 1);
    const StoredEntry added = db.entry(contract.entry.messageId);
    QVERIFY2(added.state == StoredState::Accepted, qPrintable(added.explanation));
    QVERIFY(!added.contractRef.isEmpty());

    Outgoing ended = outgoing(
        facts(reges::Operation::IncetareContract, registered.employeeRef, added.contractRef), 41,
        57);
    ended.entry.employeeRef = registered.employeeRef;
    ended.entry.contractRef = added.contractRef;
    QVERIFY(!ended.xml.isEmpty());
    exchange.send(ended);
    QCOMPARE(exchange.collectResults(kBudget, kPause), 1);
    QCOMPARE(db.entry(ended.entry.messageId).state, StoredState::Accepted);
    // The termination's result names a history row of its own: the contract keeps its id.
    QCOMPARE(db.entry(ended.entry.messageId).contractRef, added.contractRef);
    QCOMPARE(db.entry(contract.entry.messageId).contractRef, added.contractRef);
    QCOMPARE(messagesReceived(server), 3);
}

void RegisterExchangeTest::aSecondSendSendsNothing()
{
    Connected c;
    QVERIFY(c.server.started());
    FakeRegister &server = c.server;
    Database &db = c.db;
    RegisterApi &api = c.client.api;
    RegisterExchange exchange(db.dm, api, kBudget, ignore);
    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    exchange.send(employee);
    exchange.send(employee);
    exchange.collectResults(kBudget, kPause);
    exchange.send(employee);
    QCOMPARE(messagesReceived(server), 1);
}

void RegisterExchangeTest::aResendAfterALostReceiptReusesTheEntry()
{
    Connected c;
    QVERIFY(c.server.started());
    FakeRegister &server = c.server;
    Database &db = c.db;
    RegisterApi &api = c.client.api;
    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    // What a crash after the POST leaves: the entry "in curs", the register holding the message.
    StoredEntry sending = employee.entry;
    sending.state = StoredState::Sending;
    reges::WriteEntry(db.dm, sending);
    api.send(employee.entry.operation, employee.xml);

    RegisterExchange exchange(db.dm, api, kBudget, ignore);
    exchange.send(employee);
    exchange.collectResults(kBudget, kPause);
    const QJsonArray messages = server.state().value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].toArray()[0], messages[1].toArray()[0]);
    const auto entries = reges::ReadEntries(db.dm);
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].state, StoredState::Accepted);
}

void RegisterExchangeTest::wrongPasswordMarksNothingSent()
{
    Connected c({}, QStringLiteral("gresita"));
    QVERIFY(c.server.started());
    FakeRegister &server = c.server;
    Database &db = c.db;
    RegisterApi &api = c.client.api;
    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    QVERIFY_THROWS_EXCEPTION(ApiError, [&] {
        RegisterExchange exchange(db.dm, api, kBudget, ignore);
        exchange.send(employee);
    }());
    QVERIFY(reges::ReadEntries(db.dm).empty());
    QCOMPARE(messagesReceived(server), 0);
}

void RegisterExchangeTest::someoneElsesResultIsCommittedPast()
{
    Connected c;
    QVERIFY(c.server.started());
    FakeRegister &server = c.server;
    Database &db = c.db;
    RegisterApi &api = c.client.api;
    RegisterExchange exchange(db.dm, api, kBudget, ignore);
    server.post(QStringLiteral("/test/foreign"));
    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    exchange.send(employee);
    QCOMPARE(exchange.collectResults(kBudget, kPause), 1);
    QCOMPARE(db.entry(employee.entry.messageId).state, StoredState::Accepted);
    QVERIFY(!api.readResult(RegisterExchange::consumerId(db.dm)).has_value());
    int logged = 0;
    EachRow(db.dm, core::tables::actionLog(), [&](const engine::Query &q) {
        logged += q.asString(QStringLiteral("ACTIUNE")).startsWith(QStringLiteral("REGES:"));
    });
    QCOMPARE(logged, 1);
}

void RegisterExchangeTest::relatedResultsKeepTheEntryWaiting()
{
    FakeRegister server({QStringLiteral("--related")});
    QVERIFY(server.started());
    Database db;
    FakeClient client(server);
    RegisterApi &api = client.api;
    RegisterExchange exchange(db.dm, api, kBudget, ignore);
    const Outgoing employee = outgoing(facts(reges::Operation::InregistrareSalariat), 41, 0);
    exchange.send(employee);
    QCOMPARE(exchange.collectResults(kBudget, kPause), 2);
    QCOMPARE(db.entry(employee.entry.messageId).state, StoredState::Accepted);
}

void RegisterExchangeTest::theApiUserIsKeptWithTheUnit()
{
    Database db;
    QCOMPARE(readApiUser(db.dm, 3), QString());
    keepApiUser(db.dm, 3, QStringLiteral("ro14399840.api"));
    keepApiUser(db.dm, 4, QStringLiteral("alt.utilizator"));
    keepApiUser(db.dm, 3, QStringLiteral("ro14399840.nou"));
    QCOMPARE(readApiUser(db.dm, 3), QStringLiteral("ro14399840.nou"));
    QCOMPARE(readApiUser(db.dm, 4), QStringLiteral("alt.utilizator"));
    int rows = 0;
    EachRow(db.dm, core::tables::unitsX(), [&](const engine::Query &) { ++rows; });
    QCOMPARE(rows, 2);
}
