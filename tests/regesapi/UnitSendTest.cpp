#include "UnitSendTest.h"

#include "FakeRegister.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "reges/Localities.h"
#include "regesapi/UnitSend.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace regesapi;

namespace {

const QDate kToday(2027, 1, 5);
const QUuid kIdSpace = QUuid::fromString(QStringLiteral("3b0e4f1c-9a2d-4c5e-8f60-718293a4b5c6"));

reges::RegisterRows rowsOfOneHire()
{
    reges::RegisterRows rows;
    rows.units.push_back({1, QStringLiteral("SC ALFA SRL")});
    reges::EmployeeRow e;
    e.unitId = 1;
    e.id = 41;
    e.name = QStringLiteral("POPESCU MARIA");
    e.locality = QStringLiteral("CLUJ-NAPOCA");
    e.county = QStringLiteral("CLUJ");
    e.address = QStringLiteral("STR. LALELELOR NR. 3");
    e.documentKind = QStringLiteral("C.I.");
    e.cnp = QStringLiteral("2900615123456");
    rows.employees.push_back(e);
    reges::ContractRow c;
    c.unitId = 1;
    c.employeeId = 41;
    c.id = 57;
    c.number = QStringLiteral("17");
    c.signedOn = kToday;
    c.start = kToday.addDays(6);
    c.function = QStringLiteral("PROGRAMATOR");
    c.cor = QStringLiteral("251201");
    c.hoursPerDay = 8;
    c.hoursPerWeek = 40;
    c.salary = 7800;
    rows.contracts.push_back(c);
    return rows;
}

} // namespace

void UnitSendTest::firstSendGoesInRoundsAndASecondSendsNothing()
{
    FakeRegister server;
    QVERIFY(server.started());
    QTemporaryDir dir;
    engine::Session session;
    DataModule dm(session);
    dm.ProgramFolder = dm.DataFolder = dm.LocalDataFolder = dir.path();
    dm.CreateTables();
    reges::StoredEntry link;
    link.messageId = reges::newMessageId();
    link.operation = reges::kUnitLink;
    link.unitId = 1;
    link.state = reges::StoredState::DeclaredNew;
    link.changed = kToday;
    reges::WriteEntry(dm, link);

    reges::RegisterRows rows = rowsOfOneHire();
    const WorkOut workOut = [&] {
        return reges::workOutEntries(rows, reges::ReadEntries(dm), reges::Localities::carried(),
                                     kToday, kIdSpace);
    };

    FakeClient client(server);
    RegisterApi &api = client.api;
    const Sender sender{QStringLiteral("api.user"), QStringLiteral("Vemora"), QStringLiteral("1")};
    QStringList lines;
    const SendSummary first = sendUnit(dm, api, 1, workOut, sender, std::chrono::seconds(5),
                                       [&](const QString &line) { lines.append(line); });
    QCOMPARE(first.accepted.size(), 2);
    QVERIFY(first.refused.isEmpty());
    const QJsonArray messages = server.state().value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].toArray()[1].toString(), QStringLiteral("InregistrareSalariat"));
    QCOMPARE(messages[1].toArray()[1].toString(), QStringLiteral("AdaugareContract"));

    const SendSummary second =
        sendUnit(dm, api, 1, workOut, sender, std::chrono::seconds(5), [](const QString &) {});
    QVERIFY(second.accepted.isEmpty());
    QCOMPARE(server.state().value(QStringLiteral("messages")).toArray().size(), 2);

    // The register refuses a termination of a contract id it did not give.
    reges::ActRow ending;
    ending.unitId = 1;
    ending.employeeId = 41;
    ending.contractId = 57;
    ending.id = 90;
    ending.number = QStringLiteral("3");
    ending.date = kToday;
    ending.kind = QStringLiteral("DECIZIE");
    ending.decisionKind = QStringLiteral("incetare");
    ending.article = QStringLiteral("55 lit. b");
    ending.stop = kToday.addDays(40);
    rows.acts.push_back(ending);
    const SendSummary third =
        sendUnit(dm, api, 1, workOut, sender, std::chrono::seconds(5), [](const QString &) {});
    QVERIFY2(third.accepted.size() == 1,
             qPrintable((third.refused + third.incomplete + third.waiting).join(u'|')));
    QCOMPARE(server.state().value(QStringLiteral("messages")).toArray().size(), 3);
}
