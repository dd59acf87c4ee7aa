#include "LoopbackServer.h"
#include "WhenShown.h"

#include "admin/TForm4.h"
#include "core/DataModule.h"
#include "core/SettingsError.h"
#include "engine/Session.h"
#include "suggestions/SuggestionEndpoint.h"
#include "suggestions/TSugestii.h"
#include "ui/ProblemBalloon.h"
#include "ui/TContor.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// What the user has in the five fields when pressing "&Trimite sugestia".
struct Typed
{
    QString nume = QStringLiteral("Ion Popescu");
    QString telefon_fax = QStringLiteral("0722222777");
    QString mail = QStringLiteral("ion.pop@exemplu.ro");
    QString comuna = QStringLiteral("CLUJ-NAPOCA / CLUJ");
    QString produs = QStringLiteral("Buna ziua");
};
Q_DECLARE_METATYPE(Typed)

namespace {

const QByteArray kTypedQuery = "nume=Ion+Popescu&comuna=CLUJ-NAPOCA+%2F+CLUJ&telefon_fax=0722222777"
                               "&mail=ion.pop%40exemplu.ro&produs=Vemora%3A+Buna+ziua%0D%0A";
const QString kTitle = QStringLiteral("Transmitere Sugestie");
const QString kDelivered = QStringLiteral("Mesajul a fost transmis!\rRaspunsul il veti primi in "
                                          "curand in emailul dvs. sau la telefon.\rVa multumim!");
const QString kNotDelivered =
    QStringLiteral("Mesajul nu poate fi transmis!\rVerificati daca aveti internet sau daca nu ati "
                   "restrictionat accesul la internet al programului!");

Typed with(const char *field, const QString &value)
{
    Typed typed;
    const QByteArray name(field);
    QString &slot = name == "nume"          ? typed.nume
                    : name == "telefon_fax" ? typed.telefon_fax
                    : name == "mail"        ? typed.mail
                    : name == "comuna"      ? typed.comuna
                                            : typed.produs;
    slot = value;
    return typed;
}

// Key presses carrying each letter, Romanian ones too, as a keyboard layout sends them.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

class SuggestionWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void queryReceived_data();
    void queryReceived();
    void requestAsksForAFreshAnswerAsSugestii();
    void reply_data();
    void reply();
    void noServerIsNotDelivered();
    void goesThroughTheSystemProxy();
    void silentServerIsGivenUpWhileWindowsRepaint();
    void httpsChecksTheCertificate_data();
    void httpsChecksTheCertificate();
    void fieldRefusals_data();
    void fieldRefusals();
    void refusalBalloonGoesWhenTheSendStarts();
    void rememberedDetailsMatchKeysInAnyCase();
    void localityFromAdministration_data();
    void localityFromAdministration();
    void cancelSendsNothing_data();
    void cancelSendsNothing();
    void keyboardAndLimits();
    void unwritableSettingsStillReportDelivery();

private:
    QString path(const QString &relative) const { return m_root->path() + '/' + relative; }
    void useServer(const LoopbackServer &server);
    // Runs Execute; once the window shows, puts typed into the fields and presses
    // "&Trimite sugestia". A window a refusal left open is closed with "&Renunt".
    bool send(const Typed &typed);
    void rememberDetails(const Typed &typed);
    Typed rememberedDetails() const;
    void expectOnlyMessage(const QString &text, int kind) const;

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<TForm4> m_administration;
    std::unique_ptr<TSugestii> m_window;
    QList<MessageCall> m_messages;
    bool m_leftOpen = false;
    QSslConfiguration m_tlsDefaults;
};

void SuggestionWindowTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    // The loopback server is reached directly, whatever proxy the machine running the tests has.
    for (const char *name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);

    m_session = std::make_unique<engine::Session>();
    m_data = std::make_unique<DataModule>(*m_session);
    m_administration = std::make_unique<TForm4>(*m_data);
    m_window = std::make_unique<TSugestii>(*m_data, *m_administration);

    m_messages.clear();
    TErori::setResponder([this](const MessageCall &call) {
        m_messages.append(call);
        return int(TErori::ResultOK);
    });
    ProblemBalloon::clearLast();
    m_leftOpen = false;
    m_tlsDefaults = QSslConfiguration::defaultConfiguration();
}

void SuggestionWindowTest::cleanup()
{
    TErori::clearResponder();
    QSslConfiguration::setDefaultConfiguration(m_tlsDefaults);
    m_window.reset();
    m_administration.reset();
    m_data.reset();
    m_session.reset();
    m_root.reset();
}

void SuggestionWindowTest::useServer(const LoopbackServer &server)
{
    m_data->WriteMachineSetting(suggestions::kEndpointKey, server.base());
}

bool SuggestionWindowTest::send(const Typed &typed)
{
    WhenShown(m_window.get(), [this, typed] {
        m_window->nume->setText(typed.nume);
        m_window->telefon_fax->setText(typed.telefon_fax);
        m_window->mail->setText(typed.mail);
        m_window->comuna->setText(typed.comuna);
        m_window->produs->setPlainText(typed.produs);
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        m_leftOpen = m_window->isVisible();
        if (m_leftOpen)
            QTest::mouseClick(m_window->CloseBut, Qt::LeftButton);
    });
    return m_window->Execute();
}

void SuggestionWindowTest::rememberDetails(const Typed &typed)
{
    m_data->WriteMachineSetting(QStringLiteral("SugestieNume"), typed.nume);
    m_data->WriteMachineSetting(QStringLiteral("Telefon_fax"), typed.telefon_fax);
    m_data->WriteMachineSetting(QStringLiteral("Mail"), typed.mail);
    m_data->WriteMachineSetting(QStringLiteral("SugestieComuna"), typed.comuna);
}

Typed SuggestionWindowTest::rememberedDetails() const
{
    Typed typed;
    typed.nume = m_data->ReadMachineSetting(QStringLiteral("SugestieNume"));
    typed.telefon_fax = m_data->ReadMachineSetting(QStringLiteral("Telefon_fax"));
    typed.mail = m_data->ReadMachineSetting(QStringLiteral("Mail"));
    typed.comuna = m_data->ReadMachineSetting(QStringLiteral("SugestieComuna"));
    typed.produs.clear();
    return typed;
}

void SuggestionWindowTest::expectOnlyMessage(const QString &text, int kind) const
{
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, kTitle);
    QCOMPARE(m_messages[0].text, text);
    QCOMPARE(m_messages[0].kind, kind);
    QCOMPARE(m_messages[0].buttons, int(TErori::OK));
}

void SuggestionWindowTest::queryReceived_data()
{
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QByteArray>("query");

    QTest::newRow("as typed") << Typed() << kTypedQuery;
    QTest::newRow("two-line suggestion")
        << with("produs", QStringLiteral("Rand unu\nRand doi"))
        << QByteArray(kTypedQuery).replace("Buna+ziua", "Rand+unu%0D%0ARand+doi");
    QTest::newRow("& and = in the name")
        << with("nume", QStringLiteral("Pop & Fiul=SRL"))
        << QByteArray(kTypedQuery).replace("Ion+Popescu", "Pop+%26+Fiul%3DSRL");
    QTest::newRow("double quotes in the name")
        << with("nume", QStringLiteral("Ion \"Pitu\" Pop"))
        << QByteArray(kTypedQuery).replace("Ion+Popescu", "Ion+Pitu+Pop");
    QTest::newRow("double quotes in the suggestion")
        << with("produs", QStringLiteral("\"Buna\" ziua\""))
        << QByteArray(kTypedQuery).replace("Buna+ziua", "Buna+ziua");
    QTest::newRow("runs of blanks")
        << with("comuna", QStringLiteral("  CLUJ    /   CLUJ "))
        << QByteArray(kTypedQuery).replace("CLUJ-NAPOCA+%2F+CLUJ", "CLUJ+%2F+CLUJ");
    QTest::newRow("Romanian letters, comma below")
        << with("nume", QStringLiteral("\u0218tefan \u021A\u0103ran"))
        << QByteArray(kTypedQuery).replace("Ion+Popescu", "%AAtefan+%DE%E3ran");
    QTest::newRow("Romanian letters, cedilla and the rest")
        << with("produs", QStringLiteral("Mul\u0163umim: \u0103\u00E2\u00EE\u015F\u0163 "
                                         "\u0102\u00C2\u00CE\u015E\u0162"))
        << QByteArray(kTypedQuery)
               .replace("Buna+ziua", "Mul%FEumim%3A+%E3%E2%EE%BA%FE+%C3%C2%CE%AA%DE");
    // "~" is built as %7E but is unreserved in web addresses, so the address travels with the
    // letter itself, which a server reads as the same value.
    QTest::newRow("punctuation the encoding keeps or escapes")
        << with("produs", QStringLiteral("a-b.c_d~e+f%g/h?i#j"))
        << QByteArray(kTypedQuery).replace("Buna+ziua", "a-b.c_d~e%2Bf%25g%2Fh%3Fi%23j");
}

void SuggestionWindowTest::queryReceived()
{
    QFETCH(Typed, typed);
    QFETCH(QByteArray, query);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    QVERIFY(send(typed));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests()[0].target, "/sugestii.php?" + query);
}

void SuggestionWindowTest::requestAsksForAFreshAnswerAsSugestii()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    QVERIFY(send(Typed()));
    QCOMPARE(server.requests().size(), 1);
    const LoopbackServer::Request &request = server.requests()[0];
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.headers.value("user-agent"), "Sugestii");
    QCOMPARE(request.headers.value("cache-control"), "no-cache");
    QCOMPARE(request.headers.value("accept-language"), "ro"); // not the system's languages
    QCOMPARE(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.port()));
    // Nothing about the machine or the user goes with the five keys.
    const QList<QByteArray> allowed{"host",       "user-agent",      "cache-control",  "pragma",
                                    "connection", "accept-encoding", "accept-language"};
    for (const QByteArray &name : request.headers.keys())
        QVERIFY2(allowed.contains(name), name.constData());
}

void SuggestionWindowTest::reply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("delivered");

    const QByteArray tail = "SUCCES";
    QTest::newRow("SUCCES") << 200 << QByteArray("SUCCES") << true;
    QTest::newRow("SUCCES inside a page")
        << 200 << QByteArray("<html><body>Mesaj primit: SUCCES.</body></html>") << true;
    QTest::newRow("succes in lower case") << 200 << QByteArray("succes") << false;
    QTest::newRow("Succes capitalised") << 200 << QByteArray("Succes") << false;
    QTest::newRow("empty reply") << 200 << QByteArray() << false;
    QTest::newRow("error page") << 404 << QByteArray("<html><h1>Not Found</h1></html>") << false;
    QTest::newRow("server error that says SUCCES") << 500 << QByteArray("SUCCES") << false;
    QTest::newRow("SUCCES ending at 64 KiB")
        << 200 << QByteArray(64 * 1024 - tail.size(), 'x') + tail + QByteArray(1000, 'x') << true;
    QTest::newRow("SUCCES past 64 KiB")
        << 200 << QByteArray(64 * 1024 - tail.size() + 1, 'x') + tail << false;
}

void SuggestionWindowTest::reply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, delivered);
    LoopbackServer server;
    server.reply(status, body);
    useServer(server);
    Typed before = with("nume", QStringLiteral("Vechi Nume"));
    before.produs.clear();
    rememberDetails(before);
    const Typed typed = with("produs", QStringLiteral("Cand apare versiunea noua?"));

    QCOMPARE(send(typed), delivered);
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(m_window->Attempted);
    QCOMPARE(m_window->Sent, delivered);
    expectOnlyMessage(delivered ? kDelivered : kNotDelivered,
                      delivered ? TErori::Information : TErori::Error);
    Typed remembered = typed;
    remembered.produs.clear();
    const Typed expected = delivered ? remembered : before;
    const Typed stored = rememberedDetails();
    QCOMPARE(stored.nume, expected.nume);
    QCOMPARE(stored.telefon_fax, expected.telefon_fax);
    QCOMPARE(stored.mail, expected.mail);
    QCOMPARE(stored.comuna, expected.comuna);
    QCOMPARE(m_window->produs->toPlainText(), delivered ? QString() : typed.produs);
}

void SuggestionWindowTest::noServerIsNotDelivered()
{
    quint16 closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.port();
    }
    m_data->WriteMachineSetting(suggestions::kEndpointKey,
                                QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    QVERIFY(!send(Typed()));
    QVERIFY(m_window->Attempted);
    expectOnlyMessage(kNotDelivered, TErori::Error);
    QCOMPARE(m_window->produs->toPlainText(), Typed().produs);
}

void SuggestionWindowTest::goesThroughTheSystemProxy()
{
    // The proxy the system names answers; the endpoint's own address has no server at all.
    LoopbackServer proxy;
    proxy.reply(200, "SUCCES");
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.port()).toUtf8());
    m_data->WriteMachineSetting(suggestions::kEndpointKey, QStringLiteral("http://127.0.0.2:9/"));

    QVERIFY(send(Typed()));
    QCOMPARE(proxy.requests().size(), 1);
    QCOMPARE(proxy.requests()[0].target, "http://127.0.0.2:9/sugestii.php?" + kTypedQuery);
}

void SuggestionWindowTest::silentServerIsGivenUpWhileWindowsRepaint()
{
    LoopbackServer server;
    server.neverAnswer();
    useServer(server);
    m_data->WriteMachineSetting(suggestions::kTimeoutKey, QStringLiteral("0.4"));

    // Runs only if events keep being handled while the answer is awaited.
    bool progressSeen = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        const TContor &progress = TContor::instance();
        if (progress.isVisible() && server.requests().size() == 1) {
            progressSeen = progress.Descr->text() == QStringLiteral("Transmit mesajul...") &&
                           progress.Bar->maximum() == 2 && progress.Bar->value() == 0;
            watcher.stop();
        }
    });
    watcher.start(20);
    QElapsedTimer elapsed;
    elapsed.start();

    QVERIFY(!send(Typed()));
    QVERIFY(elapsed.elapsed() >= 400);
    QVERIFY(progressSeen);
    QVERIFY(!TContor::instance().isVisible());
    QCOMPARE(server.requests().size(), 1);
    expectOnlyMessage(kNotDelivered, TErori::Error);
}

void SuggestionWindowTest::httpsChecksTheCertificate_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("unknown certificate") << false;
    QTest::newRow("certificate the system trusts") << true;
}

void SuggestionWindowTest::httpsChecksTheCertificate()
{
    QFETCH(bool, trusted);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    LoopbackServer server(LoopbackServer::Tls::On);
    server.reply(200, "SUCCES");
    useServer(server);
    if (trusted) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(LoopbackServer::serverConfiguration().localCertificateChain());
        QSslConfiguration::setDefaultConfiguration(config);
    }

    QCOMPARE(send(Typed()), trusted);
    // Refused before the request: the query never went out.
    QCOMPARE(server.requests().size(), trusted ? 1 : 0);
    expectOnlyMessage(trusted ? kDelivered : kNotDelivered,
                      trusted ? TErori::Information : TErori::Error);
}

void SuggestionWindowTest::fieldRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // empty: accepted and sent
    QTest::addColumn<QString>("shown");   // the field's text afterwards

    const auto row = [](const char *name, const char *field, const QString &value,
                        const char *refusal, const QString &shown) {
        QTest::newRow(name) << QString::fromLatin1(field) << value << QString::fromLatin1(refusal)
                            << shown;
    };
    const QString nume = QStringLiteral("Nume incorect!");
    row("name of two", "nume", QStringLiteral("Io"), "Nume incorect!", QStringLiteral("Io"));
    row("name of three", "nume", QStringLiteral("Ion"), "", QStringLiteral("Ion"));
    row("name of two once cleaned", "nume", QStringLiteral("  I \"  "), "Nume incorect!",
        QStringLiteral("I"));
    row("name cleaned to three", "nume", QStringLiteral("  I    o "), "", QStringLiteral("I o"));
    row("mobile number", "telefon_fax", QStringLiteral("0722222777"), "",
        QStringLiteral("0722222777"));
    row("number beginning 02", "telefon_fax", QStringLiteral("0212345678"), "",
        QStringLiteral("0212345678"));
    row("number beginning 08", "telefon_fax", QStringLiteral("0822222777"), "Telefon incorect!",
        QStringLiteral("0822222777"));
    row("nine digits", "telefon_fax", QStringLiteral("072222277"), "Telefon incorect!",
        QStringLiteral("072222277"));
    row("number cleaned of blanks", "telefon_fax", QStringLiteral(" 07222 "), "Telefon incorect!",
        QStringLiteral("07222"));
    row("two before the at sign", "mail", QStringLiteral("io@exemplu.ro"), "Email incorect!",
        QStringLiteral("io@exemplu.ro"));
    row("three before the at sign", "mail", QStringLiteral("ion@exemplu.ro"), "",
        QStringLiteral("ion@exemplu.ro"));
    row("three-letter ending", "mail", QStringLiteral("ion@exemplu.com"), "",
        QStringLiteral("ion@exemplu.com"));
    row("sub-domain", "mail", QStringLiteral("ion@mail.exemplu.ro"), "Email incorect!",
        QStringLiteral("ion@mail.exemplu.ro"));
    row("one-character suggestion", "produs", QStringLiteral(" a "),
        "Sugestia dvs este prea scurta!", QStringLiteral(" a "));
    row("two-character suggestion", "produs", QStringLiteral("ab"), "", QStringLiteral("ab"));
}

void SuggestionWindowTest::fieldRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    const bool sent = send(with(field.toLatin1().constData(), value));
    QCOMPARE(sent, refusal.isEmpty());
    QCOMPARE(m_leftOpen, !refusal.isEmpty());
    QCOMPARE(server.requests().size(), refusal.isEmpty() ? 1 : 0);
    QCOMPARE(m_window->Attempted, refusal.isEmpty());
    QWidget *control = m_window->findChild<QWidget *>(field);
    QVERIFY(control);
    const QString text = field == QLatin1String("produs")
                             ? m_window->produs->toPlainText()
                             : static_cast<QLineEdit *>(control)->text();
    if (refusal.isEmpty()) {
        QCOMPARE(ProblemBalloon::last().message, QString());
        expectOnlyMessage(kDelivered, TErori::Information);
        if (field != QLatin1String("produs"))
            QCOMPARE(text, shown);
    } else {
        QCOMPARE(ProblemBalloon::last().message, refusal);
        QCOMPARE(ProblemBalloon::last().controlName, field);
        QVERIFY(m_messages.isEmpty()); // cancelled after the refusal: nothing to report
        QCOMPARE(text, shown);
    }
}

void SuggestionWindowTest::refusalBalloonGoesWhenTheSendStarts()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    bool balloonWhileSending = true;
    server.onRequest([&] { balloonWhileSending = ProblemBalloon::current() != nullptr; });
    bool refused = false;
    WhenShown(m_window.get(), [&] {
        m_window->nume->setText(QStringLiteral("Io"));
        m_window->telefon_fax->setText(Typed().telefon_fax);
        m_window->mail->setText(Typed().mail);
        m_window->produs->setPlainText(Typed().produs);
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        refused = ProblemBalloon::current() != nullptr;
        m_window->nume->setText(QStringLiteral("Ion"));
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
    });
    QVERIFY(m_window->Execute());
    QVERIFY(refused);
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(!balloonWhileSending);
}

void SuggestionWindowTest::rememberedDetailsMatchKeysInAnyCase()
{
    const QString ini = DataModule::machineSettingsPath();
    QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[77]\r\nsugestienume=Maria Ionescu\r\nTELEFON_FAX=0212345678\r\n"
               "mail=maria@exemplu.ro\r\nSUGESTIECOMUNA=ARAD / ARAD\r\n");
    file.close();
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    Typed shown;
    WhenShown(m_window.get(), [this, &shown] {
        shown = {m_window->nume->text(), m_window->telefon_fax->text(), m_window->mail->text(),
                 m_window->comuna->text(), QString()};
        m_window->nume->setText(QStringLiteral("Maria Pop"));
        m_window->produs->setPlainText(QStringLiteral("O intrebare"));
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
    });
    QVERIFY(m_window->Execute());
    QCOMPARE(shown.nume, QStringLiteral("Maria Ionescu"));
    QCOMPARE(shown.telefon_fax, QStringLiteral("0212345678"));
    QCOMPARE(shown.mail, QStringLiteral("maria@exemplu.ro"));
    QCOMPARE(shown.comuna, QStringLiteral("ARAD / ARAD"));
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(server.requests()[0].target.startsWith(
        "/sugestii.php?nume=Maria+Pop&comuna=ARAD+%2F+ARAD&telefon_fax=0212345678"
        "&mail=maria%40exemplu.ro&"));

    // The new name replaced the old one under its own key: no second spelling of it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll().toLower();
    QCOMPARE(stored.count("sugestienume="), 1);
    QVERIFY(stored.contains("sugestienume=maria pop"));
    QCOMPARE(stored.count("telefon_fax="), 1);
}

void SuggestionWindowTest::localityFromAdministration_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("locality");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("shown");

    QTest::newRow("none remembered")
        << QString() << QStringLiteral("CLUJ-NAPOCA") << QStringLiteral("CLUJ")
        << QStringLiteral("CLUJ-NAPOCA / CLUJ");
    QTest::newRow("blanks remembered, blank locality")
        << QStringLiteral("   ") << QString() << QStringLiteral("BRASOV")
        << QStringLiteral(" / BRASOV");
    QTest::newRow("remembered") << QStringLiteral("TURDA / CLUJ") << QStringLiteral("ARAD")
                                << QStringLiteral("ARAD") << QStringLiteral("TURDA / CLUJ");
}

void SuggestionWindowTest::localityFromAdministration()
{
    QFETCH(QString, remembered);
    QFETCH(QString, locality);
    QFETCH(QString, county);
    QFETCH(QString, shown);
    if (!remembered.isNull())
        m_data->WriteMachineSetting(QStringLiteral("SugestieComuna"), remembered);
    m_administration->Localit->setText(locality);
    m_administration->JudetC->setCurrentText(county);
    QCOMPARE(m_administration->JudetC->currentText(), county);

    QString seen;
    WhenShown(m_window.get(), [this, &seen] {
        seen = m_window->comuna->text();
        m_window->reject();
    });
    QVERIFY(!m_window->Execute());
    QCOMPARE(seen, shown);
}

void SuggestionWindowTest::cancelSendsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Renunt") << false;
    QTest::newRow("Esc") << true;
}

void SuggestionWindowTest::cancelSendsNothing()
{
    QFETCH(bool, escape);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    WhenShown(m_window.get(), [this, escape] {
        m_window->produs->setPlainText(QStringLiteral("Nu o mai trimit"));
        if (escape)
            QTest::keyClick(m_window->mail, Qt::Key_Escape);
        else
            QTest::mouseClick(m_window->CloseBut, Qt::LeftButton);
    });
    QVERIFY(!m_window->Execute());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->Attempted);
    QVERIFY(server.requests().isEmpty());
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_window->produs->toPlainText(), QStringLiteral("Nu o mai trimit"));
}

void SuggestionWindowTest::keyboardAndLimits()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Trimitere sugestie"));
    QCOMPARE(m_window->MemoBut->text(), QStringLiteral("&Trimite sugestia"));
    QCOMPARE(m_window->CloseBut->text(), QStringLiteral("&Renunt"));
    QCOMPARE(m_window->nume->maxLength(), 60);
    QCOMPARE(m_window->telefon_fax->maxLength(), 10);
    QCOMPARE(m_window->mail->maxLength(), 60);
    QCOMPARE(m_window->comuna->maxLength(), 60);
    QCOMPARE(m_window->produs->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QStringList labels;
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        labels << label->text();
    for (const char *label : {"Numele dvs.", "Telefon", "exemplu. 0722222777", "Email",
                              "Localitate / Judet", "Sugestia dvs."})
        QVERIFY2(labels.contains(QLatin1String(label)), label);

    QStringList focusOrder;
    QString typedCase;
    WhenShown(m_window.get(), [this, &focusOrder, &typedCase] {
        m_window->activateWindow();
        for (QLineEdit *edit :
             {m_window->nume, m_window->telefon_fax, m_window->mail, m_window->comuna})
            edit->clear();
        m_window->nume->setFocus();
        QTest::keyClicks(m_window->nume, QStringLiteral("Ion"));
        for (int i = 0; i < 4; ++i) {
            QWidget *from = m_window->focusWidget();
            QTest::keyClick(from, Qt::Key_Return);
            focusOrder << m_window->focusWidget()->objectName();
        }
        QTest::keyClicks(m_window->telefon_fax, QStringLiteral("fax 07abc"));
        QTest::keyClicks(m_window->mail, QStringLiteral("Ion@Exemplu.ro"));
        typeText(m_window->comuna, QStringLiteral("t\u00e2rgu ji\u0219"));
        typedCase = QStringList{m_window->nume->text(), m_window->telefon_fax->text(),
                                m_window->mail->text(), m_window->comuna->text()}
                        .join(QLatin1Char('|'));
        m_window->reject();
    });
    QVERIFY(!m_window->Execute());
    QCOMPARE(focusOrder, (QStringList{QStringLiteral("telefon_fax"), QStringLiteral("mail"),
                                      QStringLiteral("comuna"), QStringLiteral("produs")}));
    // Enter sent nothing on the way.
    QVERIFY(!m_window->Attempted);
    QCOMPARE(typedCase, QStringLiteral("Ion|FAX 07ABC|Ion@Exemplu.ro|T\u00c2RGU JI\u0218"));
}

void SuggestionWindowTest::unwritableSettingsStillReportDelivery()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    // Once the suggestion is on its way, the settings file turns into a folder of that name.
    const QString ini = DataModule::machineSettingsPath();
    server.onRequest([ini] {
        QFile::remove(ini);
        QDir().mkpath(ini);
    });

    QVERIFY_THROWS_EXCEPTION(core::SettingsError, send(Typed()));
    expectOnlyMessage(kDelivered, TErori::Information);
    QCOMPARE(m_window->produs->toPlainText(), QString());
}

QTEST_MAIN(SuggestionWindowTest)
#include "SuggestionWindowTest.moc"
