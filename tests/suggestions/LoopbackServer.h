#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 in the test's own thread: it records every request head it
// reads and answers each one with the reply set, or keeps the connection open without a word.
// With TLS it presents the test certificate for 127.0.0.1.
class LoopbackServer final : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    enum class Tls
    {
        Off,
        On
    };

    explicit LoopbackServer(Tls tls = Tls::Off);
    ~LoopbackServer() override;

    // "http://127.0.0.1:PORT/" or "https://...".
    QString base() const;
    quint16 port() const;

    void reply(int status, const QByteArray &body);
    // Answers every request with "302 Found" to location.
    void redirectTo(const QByteArray &location);
    void neverAnswer() { m_silent = true; }
    // Runs as each request has been read, before it is answered.
    void onRequest(std::function<void()> action) { m_onRequest = std::move(action); }

    const QList<Request> &requests() const { return m_requests; }

    // The test certificate, to trust it in the client's configuration.
    static QSslConfiguration serverConfiguration();

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    bool m_silent = false;
    int m_status = 200;
    QByteArray m_location;
    QByteArray m_body;
    std::function<void()> m_onRequest;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_pending;
};
