#include "RegesSendToolTest.h"

#include "FakeRegister.h"

#include <QDate>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kPassword = "parola-de-test-5521";
const QStringList kServerOptions = {QStringLiteral("--password"), QString::fromLatin1(kPassword)};

} // namespace

// A database of one unit new to the register, with one employee and one contract, and a
// home of its own for the programs run on it.
struct Office
{
    QTemporaryDir dir;
    QString db() const { return dir.filePath(QStringLiteral("Data")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home/.local")));
        return env;
    }

    bool run(const QString &program, const QStringList &args, QString *out = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.waitForFinished(60000);
        const QString said =
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (out)
            *out = said;
        const bool ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ran)
            qWarning().noquote() << program << args.join(u' ') << said;
        return ran;
    }

    bool sql(const QString &statement) const
    {
        return run(QStringLiteral(VEMORA_SQL),
                   {QStringLiteral("-e"), QString(statement).replace(QStringLiteral("%1"), db())});
    }

    bool prepare() const
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        const QString start =
            QDate::currentDate().addDays(6).toString(QStringLiteral("dd.MM.yyyy"));
        return run(QStringLiteral(VEMORA_ADMIN), {QStringLiteral("init"), db()}) &&
               sql(QStringLiteral("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU, CF) VALUES "
                                  "(1, \"SC ALFA SRL\", \"14399840\")")) &&
               sql(QStringLiteral(
                   "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, ADRESA, JUD, "
                   "TIPCI, CNP) VALUES (1, 41, \"POPESCU MARIA\", \"CLUJ-NAPOCA\", \"STR. "
                   "LALELELOR NR. 3\", \"CLUJ\", \"C.I.\", \"2900615123456\")")) &&
               sql(QStringLiteral(
                       "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, "
                       "DATASTART, FUNCTIA, COR, OREZI, ORESAPT, SALAR) VALUES (1, "
                       "41, 57, 17, \"@TODAY@\", \"@START@\", \"PROGRAMATOR\", \"251201\", 8, "
                       "40, 7800.5)")
                       .replace(QStringLiteral("@TODAY@"), today)
                       .replace(QStringLiteral("@START@"), start)) &&
               run(QStringLiteral(VEMORA_ADMIN),
                   {QStringLiteral("reges"), db(), QStringLiteral("link"), QStringLiteral("1"),
                    QStringLiteral("--new")});
    }

    QStringList sendArguments(const FakeRegister &server) const
    {
        const regesapi::ApiAddresses a = server.addresses();
        return {QStringLiteral("reges"),
                db(),
                QStringLiteral("send"),
                QStringLiteral("1"),
                QStringLiteral("--api"),
                a.api.toString(),
                QStringLiteral("--sign-on"),
                a.signOn.toString(),
                QStringLiteral("--client-secret"),
                a.clientSecret};
    }

    // Starts a send with the user and password on standard input.
    void startSend(QProcess &p, const FakeRegister &server, const QByteArray &password) const
    {
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(VEMORA_ADMIN), sendArguments(server));
        p.write("api.user\n" + password + "\n");
        p.closeWriteChannel();
    }

    int send(const FakeRegister &server, const QByteArray &password, QString *out) const
    {
        QProcess p;
        startSend(p, server, password);
        p.waitForFinished(60000);
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString pending() const
    {
        QString out;
        run(QStringLiteral(VEMORA_ADMIN),
            {QStringLiteral("reges"), db(), QStringLiteral("pending"), QStringLiteral("--all")},
            &out);
        return out;
    }

    // Every file of the database folder and the home that holds text.
    QStringList filesHolding(const QByteArray &text) const
    {
        QStringList found;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                found.append(file.fileName());
        }
        return found;
    }
};

namespace {

QJsonArray messages(const FakeRegister &server)
{
    return server.state().value(QStringLiteral("messages")).toArray();
}

} // namespace

RegesSendToolTest::RegesSendToolTest() = default;
RegesSendToolTest::~RegesSendToolTest() = default;

void RegesSendToolTest::init()
{
    m_server = std::make_unique<FakeRegister>(kServerOptions);
    QVERIFY(m_server->started());
    m_office = std::make_unique<Office>();
    QVERIFY(m_office->prepare());
}

void RegesSendToolTest::cleanup()
{
    m_office.reset();
    m_server.reset();
}

void RegesSendToolTest::aUnitsFirstSendThenNothing()
{
    const FakeRegister &server = *m_server;
    const Office &office = *m_office;
    QString out;
    QVERIFY2(office.send(server, kPassword, &out) == 0, qPrintable(out));
    QCOMPARE(out.count(QStringLiteral("acceptat\t")), 2);
    QCOMPARE(messages(server).size(), 2);
    QCOMPARE(messages(server)[0].toArray()[1].toString(), QStringLiteral("InregistrareSalariat"));

    QCOMPARE(office.send(server, kPassword, &out), 0);
    QVERIFY2(!out.contains(QStringLiteral("acceptat\t")), qPrintable(out));
    QCOMPARE(messages(server).size(), 2);
    QVERIFY2(office.filesHolding(kPassword).isEmpty(),
             qPrintable(office.filesHolding(kPassword).join(u' ')));
}

void RegesSendToolTest::wrongPasswordMarksNothingSent()
{
    const FakeRegister &server = *m_server;
    const Office &office = *m_office;
    QString out;
    QVERIFY(office.send(server, "gresita", &out) != 0);
    QVERIFY2(out.contains(QStringLiteral("parola")), qPrintable(out));
    QCOMPARE(messages(server).size(), 0);
    // Both entries are still only to be sent: nothing was stored as under way or sent.
    const QString pending = office.pending();
    QCOMPARE(pending.count(QStringLiteral("\tde trimis\n")), 2);
}

void RegesSendToolTest::aKillBeforeTheReceiptMakesNoSecondEntry()
{
    const FakeRegister &server = *m_server;
    const Office &office = *m_office;
    server.post(QStringLiteral("/test/hold?seconds=30"));
    QProcess killed;
    office.startSend(killed, server, kPassword);
    QTRY_COMPARE_WITH_TIMEOUT(messages(server).size(), 1, 20000);
    killed.kill();
    killed.waitForFinished(5000);

    QString out;
    QCOMPARE(office.send(server, kPassword, &out), 0);
    const QJsonArray sent = messages(server);
    QCOMPARE(sent.size(), 3);
    // The employee's message went again under its own id, and is one entry.
    QCOMPARE(sent[0].toArray()[0], sent[1].toArray()[0]);
    QCOMPARE(office.pending().count(QStringLiteral("InregistrareSalariat")), 1);
    QCOMPARE(out.count(QStringLiteral("acceptat\t")), 2);
}

void RegesSendToolTest::twoWorkstationsSendEachEntryOnce()
{
    const FakeRegister &server = *m_server;
    const Office &office = *m_office;
    QProcess first;
    QProcess second;
    office.startSend(first, server, kPassword);
    office.startSend(second, server, kPassword);
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const QJsonArray sent = messages(server);
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].toArray()[0] != sent[1].toArray()[0]);
}
