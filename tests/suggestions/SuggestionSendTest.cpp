#include "SuggestionSendTest.h"

#include "suggestions/SuggestionDownload.h"
#include "suggestions/SuggestionEndpoint.h"
#include "ui/TContor.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

// Each row changes at most one field of the default Typed and derives the expected query by
// replacing that field's encoded value in kTypedQuery, so the other keys are checked too. The
// replaced text must match kTypedQuery exactly: if the defaults change, an unmatched replace
// leaves the query as it was and the row fails.
void SuggestionSendTest::queryReceived_data()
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
    // Quotes are removed rather than escaped, so no %22 appears in the query.
    QTest::newRow("double quotes in the name")
        << with("nume", QStringLiteral("Ion \"Pitu\" Pop"))
        << QByteArray(kTypedQuery).replace("Ion+Popescu", "Ion+Pitu+Pop");
    QTest::newRow("double quotes in the suggestion")
        << with("produs", QStringLiteral("\"Buna\" ziua\"")) << kTypedQuery;
    // Outer blanks go and inner runs shrink to one before encoding, so "  CLUJ    /   CLUJ " is
    // sent as "CLUJ / CLUJ".
    QTest::newRow("runs of blanks")
        << with("comuna", QStringLiteral("  CLUJ    /   CLUJ "))
        << QByteArray(kTypedQuery).replace("CLUJ-NAPOCA+%2F+CLUJ", "CLUJ+%2F+CLUJ");
    // Letters travel as one byte each, not as UTF-8. The comma-below S (U+0218) becomes %AA, the
    // same byte the next row expects for the cedilla form (U+015E), so both spellings reach the
    // server alike.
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

void SuggestionSendTest::queryReceived()
{
    QFETCH(Typed, typed);
    QFETCH(QByteArray, query);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    QVERIFY(send(typed));
    // The count comes first because QCOMPARE leaves the test on failure, which keeps the [0] below
    // from indexing an empty list.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests()[0].target, "/sugestii.php?" + query);
}

void SuggestionSendTest::requestAsksForAFreshAnswerAsSugestii()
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
    // The check runs one way: a listed header may be missing, but one outside the list fails the
    // test and is named in the output.
    for (const QByteArray &name : request.headers.keys())
        QVERIFY2(allowed.contains(name), name.constData());
}

// Delivery needs both a good status and the exact capitals SUCCES within the first 64 KiB of the
// body; the word may stand anywhere in that part.
void SuggestionSendTest::reply_data()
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
    // 65536 - 6 = 65530 filler bytes put the final S on byte 65536, the last one examined. The
    // 1000 bytes after it must not spoil the result.
    QTest::newRow("SUCCES ending at 64 KiB")
        << 200 << QByteArray(64 * 1024 - tail.size(), 'x') + tail + QByteArray(1000, 'x') << true;
    // One more filler byte moves the final S to byte 65537, so just "SUCCE" lies within the limit
    // and the reply counts as a failure.
    QTest::newRow("SUCCES past 64 KiB")
        << 200 << QByteArray(64 * 1024 - tail.size() + 1, 'x') + tail << false;
}

void SuggestionSendTest::reply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, delivered);
    LoopbackServer server;
    server.reply(status, body);
    useServer(server);
    // Details with a different name are stored beforehand, so the checks below can tell whether
    // the send replaced them or left them alone.
    Typed before = with("nume", QStringLiteral("Vechi Nume"));
    before.produs.clear();
    rememberDetails(before);
    const Typed typed = with("produs", QStringLiteral("Cand apare versiunea noua?"));

    QCOMPARE(send(typed), delivered);
    QCOMPARE(server.requests().size(), 1);
    // Attempted is set even when the server refuses, while Sent follows the outcome.
    QVERIFY(m_window->Attempted);
    QCOMPARE(m_window->Sent, delivered);
    expectOnlyMessage(delivered ? kDelivered : kNotDelivered,
                      delivered ? TErori::Kind::Information : TErori::Kind::Error);
    // The suggestion itself is not among the remembered details, so it is blanked here. A failed
    // send must leave the earlier details in place.
    Typed remembered = typed;
    remembered.produs.clear();
    const Typed expected = delivered ? remembered : before;
    const Typed stored = rememberedDetails();
    QCOMPARE(stored.nume, expected.nume);
    QCOMPARE(stored.telefon_fax, expected.telefon_fax);
    QCOMPARE(stored.mail, expected.mail);
    QCOMPARE(stored.comuna, expected.comuna);
    // The text is cleared on delivery alone; after a failure it stays, so the user can try again
    // without retyping it.
    QCOMPARE(m_window->produs->toPlainText(), delivered ? QString() : typed.produs);
}

void SuggestionSendTest::noServerIsNotDelivered()
{
    // Taking the port from a server that has just been destroyed gives one that was free a moment
    // ago and has no listener, so the connection is refused quickly instead of waiting for the
    // timeout.
    quint16 closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.port();
    }
    m_data->WriteMachineSetting(suggestions::kEndpointKey,
                                QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    QVERIFY(!send(Typed()));
    QVERIFY(m_window->Attempted);
    expectOnlyMessage(kNotDelivered, TErori::Kind::Error);
    QCOMPARE(m_window->produs->toPlainText(), Typed().produs);
}

void SuggestionSendTest::goesThroughTheSystemProxy()
{
    // The proxy the system names answers; the endpoint's own address has no server at all.
    LoopbackServer proxy;
    proxy.reply(200, "SUCCES");
    // Qt's system proxy lookup reads http_proxy on Unix, so the variable has to be set before the
    // send.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.port()).toUtf8());
    m_data->WriteMachineSetting(suggestions::kEndpointKey, QStringLiteral("http://127.0.0.2:9/"));

    QVERIFY(send(Typed()));
    QCOMPARE(proxy.requests().size(), 1);
    // A plain HTTP proxy receives the full address as the request target, not just the path. That
    // shows the request was meant for a proxy and did not reach this server directly.
    QCOMPARE(proxy.requests()[0].target, "http://127.0.0.2:9/sugestii.php?" + kTypedQuery);
}

void SuggestionSendTest::onlyHttpsLeavesTheMachine_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QByteArray>("redirect"); // empty: the proxy answers SUCCES
    QTest::addColumn<int>("requests");

    QTest::newRow("plain http to another machine")
        << QStringLiteral("http://192.0.2.1:9/") << QByteArray() << 0;
    QTest::newRow("plain http to a name")
        << QStringLiteral("http://localhost:9/") << QByteArray() << 0;
    QTest::newRow("another scheme") << QStringLiteral("ftp://127.0.0.1:9/") << QByteArray() << 0;
    QTest::newRow("redirect from loopback to plain http elsewhere")
        << QStringLiteral("http://127.0.0.2:9/") << QByteArray("http://192.0.2.1:9/sugestii.php")
        << 1;
}

// Every request goes to a proxy on loopback, so whatever would have left the machine is seen
// there, and nothing does.
void SuggestionSendTest::onlyHttpsLeavesTheMachine()
{
    QFETCH(QString, endpoint);
    QFETCH(QByteArray, redirect);
    QFETCH(int, requests);
    LoopbackServer proxy;
    if (redirect.isEmpty())
        proxy.reply(200, "SUCCES");
    else
        proxy.redirectTo(redirect);
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.port()).toUtf8());
    m_data->WriteMachineSetting(suggestions::kEndpointKey, endpoint);

    QVERIFY(!send(Typed()));
    QCOMPARE(proxy.requests().size(), requests);
    expectOnlyMessage(kNotDelivered, TErori::Kind::Error);
}

void SuggestionSendTest::silentServerIsGivenUpWhileWindowsRepaint()
{
    LoopbackServer server;
    server.neverAnswer();
    useServer(server);
    // The setting is in seconds: 0.4 is the 400 ms that the elapsed time is compared with below.
    m_data->WriteMachineSetting(suggestions::kTimeoutKey, QStringLiteral("0.4"));

    // Runs only if events keep being handled while the answer is awaited.
    bool progressSeen = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        const TContor &progress = TContor::instance();
        // Waiting for the request as well as the progress window means the snapshot is taken while
        // the answer is pending, not while the connection is still being made.
        if (progress.isVisible() && server.requests().size() == 1) {
            // The first match decides the result and stops the timer, so later changes to the
            // progress window cannot alter it.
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
    // Giving up must not lead to a second try, which could deliver the suggestion twice.
    QCOMPARE(server.requests().size(), 1);
    expectOnlyMessage(kNotDelivered, TErori::Kind::Error);
}

void SuggestionSendTest::httpsChecksTheCertificate_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("unknown certificate") << false;
    QTest::newRow("certificate the system trusts") << true;
}

void SuggestionSendTest::httpsChecksTheCertificate()
{
    QFETCH(bool, trusted);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    LoopbackServer server(LoopbackServer::Tls::On);
    server.reply(200, "SUCCES");
    useServer(server);
    if (trusted) {
        // The server's own certificate chain is added to the process-wide default configuration,
        // which later connections start from. The sending code therefore needs no special path for
        // the test.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(LoopbackServer::serverConfiguration().localCertificateChain());
        QSslConfiguration::setDefaultConfiguration(config);
    }

    QCOMPARE(send(Typed()), trusted);
    // Refused before the request: the query never went out.
    QCOMPARE(server.requests().size(), trusted ? 1 : 0);
    expectOnlyMessage(trusted ? kDelivered : kNotDelivered,
                      trusted ? TErori::Kind::Information : TErori::Kind::Error);
}

// The request count shows when the failure is noticed: a file that cannot be created stops the
// download before anything is sent, while a device that refuses bytes is found out after the
// request has gone. Results are held as int so that QFETCH needs no registered enum type.
void SuggestionSendTest::downloadToFile_data()
{
    QTest::addColumn<QString>("sink");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("requests");

    QTest::newRow("a file") << QStringLiteral("file") << int(suggestions::DownloadResult::Done)
                            << 1;
    QTest::newRow("a file in a missing folder")
        << QStringLiteral("missing folder") << int(suggestions::DownloadResult::FileNotCreated)
        << 0;
    QTest::newRow("a device that takes no bytes")
        << QStringLiteral("read-only") << int(suggestions::DownloadResult::FileNotCreated) << 1;
}

void SuggestionSendTest::downloadToFile()
{
    QFETCH(QString, sink);
    QFETCH(int, result);
    QFETCH(int, requests);
    LoopbackServer server;
    server.reply(200, "Raspuns: SUCCES");
    // The file is handed over unopened, so opening it is left to DownloadToFile; the buffer below
    // is already open, but for reading.
    QFile file(path(sink == QLatin1String("missing folder") ? QStringLiteral("lipsa/Rez0.txt")
                                                            : QStringLiteral("Rez0.txt")));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // Both branches are cast to the common base because the conditional operator cannot join two
    // unrelated classes by itself.
    QIODevice &device = sink == QLatin1String("read-only") ? static_cast<QIODevice &>(readOnly)
                                                           : static_cast<QIODevice &>(file);

    const QByteArray address = server.base().toLatin1() + "sugestii.php?nume=x";
    QCOMPARE(int(suggestions::DownloadToFile(address, device, std::chrono::seconds(10))), result);
    QCOMPARE(server.requests().size(), requests);
    if (sink == QLatin1String("file")) {
        // Closing flushes what was written and lets the file be opened again, since QFile refuses
        // to open twice.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Raspuns: SUCCES"));
    }
}
