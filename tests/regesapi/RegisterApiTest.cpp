#include "RegisterApiTest.h"

#include "FakeRegister.h"

#include "regesapi/ApiError.h"
#include "regesapi/RegisterApi.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

using regesapi::ApiError;
using regesapi::RegisterApi;
using regesapi::SignOn;

namespace {

QByteArray contractFor(const FakeRegister &server, const QString &employeeRef)
{
    return server.fixture(QStringLiteral("contract.xml"))
        .replace("EMPLOYEE_REF", employeeRef.toLatin1());
}

ApiError::Kind failureOf(const std::function<void()> &exchange)
{
    try {
        exchange();
    } catch (const ApiError &e) {
        return e.kind();
    }
    return ApiError::Kind(-1);
}

} // namespace

void RegisterApiTest::addressRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://api.inspectiamuncii.ro" << true;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/" << true;
    QTest::newRow("http loopback range") << "http://127.3.2.1/" << true;
    QTest::newRow("http localhost") << "http://localhost:9/" << true;
    QTest::newRow("http ipv6 loopback") << "http://[::1]:9/" << true;
    QTest::newRow("http elsewhere") << "http://api.inspectiamuncii.ro" << false;
    QTest::newRow("http private range") << "http://192.168.1.10/" << false;
    QTest::newRow("http loopback-looking name") << "http://127.0.0.1.example.org/" << false;
    QTest::newRow("other scheme") << "ftp://api.inspectiamuncii.ro" << false;
    QTest::newRow("empty") << "" << false;
}

void RegisterApiTest::addressRules()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(regesapi::addressProblem(QUrl(url), QStringLiteral("API")).isEmpty(), allowed);
}

void RegisterApiTest::employeeThenContractWithTheRegistersIds()
{
    FakeRegister server;
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    const QString consumer = QStringLiteral("8f0c2a8e-1b7d-4c11-9a3e-2d5b6f7e8a90");

    const QString employeeReceipt = api.send(QStringLiteral("InregistrareSalariat"),
                                             server.fixture(QStringLiteral("salariat.xml")));
    const auto employee = api.readResult(consumer);
    QVERIFY(employee.has_value());
    QVERIFY(employee->success);
    QCOMPARE(employee->responseId, employeeReceipt);
    QCOMPARE(employee->messageId, QStringLiteral("5c3f1a52-7d0e-4f7a-9a55-0d3b1c2e4f60"));
    QVERIFY(!employee->ref.isEmpty());
    // Read, not consumed: the same result until it is committed past.
    QCOMPARE(api.readResult(consumer)->responseId, employeeReceipt);
    api.commitRead(consumer);

    const QString contractReceipt =
        api.send(QStringLiteral("AdaugareContract"), contractFor(server, employee->ref));
    const auto contract = api.readResult(consumer);
    QVERIFY(contract.has_value());
    QVERIFY2(contract->success, qPrintable(contract->description));
    QCOMPARE(contract->responseId, contractReceipt);
    QVERIFY(contract->ref != employee->ref);
    api.commitRead(consumer);
    QVERIFY(!api.readResult(consumer).has_value());

    const QJsonArray messages = server.state().value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].toArray()[1].toString(), QStringLiteral("InregistrareSalariat"));
    QCOMPARE(messages[1].toArray()[1].toString(), QStringLiteral("AdaugareContract"));
}

void RegisterApiTest::contractOfAnUnknownEmployeeIsRefusedInItsResult()
{
    FakeRegister server;
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    const QString receipt =
        api.send(QStringLiteral("AdaugareContract"),
                 contractFor(server, QStringLiteral("11111111-2222-3333-4444-555555555555")));
    const auto result = api.readResult({});
    QVERIFY(result.has_value());
    QCOMPARE(result->responseId, receipt);
    QVERIFY(!result->success);
    QCOMPARE(result->description, QStringLiteral("Salariat inexistent"));
}

void RegisterApiTest::consumersReadTheQueueApart()
{
    FakeRegister server;
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    api.send(QStringLiteral("InregistrareSalariat"),
             server.fixture(QStringLiteral("salariat.xml")));
    const QString ours = QStringLiteral("0b8e6c1e-5a0f-4f43-9f3c-7a1d2e3f4a5b");
    const QString theirs = QStringLiteral("c4d5e6f7-0a1b-4c2d-8e3f-9a0b1c2d3e4f");
    QVERIFY(api.readResult(ours).has_value());
    api.commitRead(ours);
    QVERIFY(!api.readResult(ours).has_value());
    QVERIFY(api.readResult(theirs).has_value());
}

void RegisterApiTest::wrongPasswordSendsNothing()
{
    FakeRegister server;
    QVERIFY(server.started());
    SignOn signOn(server.addresses(), QStringLiteral("api.user"), QStringLiteral("gresita"));
    RegisterApi api(signOn);
    QCOMPARE(failureOf([&] {
                 api.send(QStringLiteral("InregistrareSalariat"),
                          server.fixture(QStringLiteral("salariat.xml")));
             }),
             ApiError::Kind::Credentials);
    QCOMPARE(server.state().value(QStringLiteral("messages")).toArray().size(), 0);

    regesapi::ApiAddresses wrongClient = server.addresses();
    wrongClient.clientSecret = QStringLiteral("altul");
    SignOn wrongSecret(wrongClient, QStringLiteral("api.user"), QStringLiteral("parola"));
    QCOMPARE(failureOf([&] { wrongSecret.authorization(); }), ApiError::Kind::NotConfigured);
}

void RegisterApiTest::refusedTokenSignsOnAgain()
{
    FakeRegister server;
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    QVERIFY(!api.readResult({}).has_value());
    server.post(QStringLiteral("/test/revoke"));
    api.send(QStringLiteral("InregistrareSalariat"),
             server.fixture(QStringLiteral("salariat.xml")));
    const QJsonObject state = server.state();
    QCOMPARE(state.value(QStringLiteral("token_requests")).toInt(), 2);
    QCOMPARE(state.value(QStringLiteral("messages")).toArray().size(), 1);
}

void RegisterApiTest::schemaRefusalCarriesTheRegistersText()
{
    FakeRegister server;
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    // Nume before Cnp: the order the schema declares is not kept.
    QByteArray message = server.fixture(QStringLiteral("salariat.xml"));
    message.replace("<Cnp>2900615123456</Cnp>", "");
    message.replace("<Prenume>", "<Cnp>2900615123456</Cnp><Prenume>");
    try {
        api.send(QStringLiteral("InregistrareSalariat"), message);
        QFAIL("a message out of the schema's order was taken");
    } catch (const ApiError &e) {
        QCOMPARE(e.kind(), ApiError::Kind::SchemaRefused);
        QVERIFY2(e.detail().contains(QStringLiteral("Cnp")), qPrintable(e.detail()));
    }
    QCOMPARE(server.state().value(QStringLiteral("messages")).toArray().size(), 0);
}

void RegisterApiTest::silentRegisterIsGivenUpWithinTheWait()
{
    FakeRegister server({QStringLiteral("--silent")});
    QVERIFY(server.started());
    regesapi::ApiAddresses addresses = server.addresses();
    addresses.wait = std::chrono::seconds(1);
    SignOn signOn(addresses, QStringLiteral("api.user"), QStringLiteral("parola"));
    RegisterApi api(signOn);
    QCOMPARE(failureOf([&] {
                 api.send(QStringLiteral("InregistrareSalariat"),
                          server.fixture(QStringLiteral("salariat.xml")));
             }),
             ApiError::Kind::NotAnswering);
}

void RegisterApiTest::hugeReplyIsNotRead()
{
    FakeRegister server({QStringLiteral("--huge")});
    QVERIFY(server.started());
    FakeClient client(server);
    RegisterApi &api = client.api;
    QCOMPARE(failureOf([&] { api.readResult({}); }), ApiError::Kind::ReplyTooLarge);
}
