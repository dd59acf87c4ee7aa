#include "LoopbackServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A file that can't be opened yields an empty array, and the certificate or key built from it is
// then null.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VEMORA_SUGGESTIONS_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QSslConfiguration LoopbackServer::serverConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(fixture("loopback-cert.pem")));
    config.setPrivateKey(QSslKey(fixture("loopback-key.pem"), QSsl::Ec));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return config;
}

LoopbackServer::LoopbackServer(Tls tls) : m_tls(tls == Tls::On)
{
    if (m_tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(serverConfiguration());
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackServer::accept);
    // No port is given, so the system picks a free one; port() and base() have a usable value only
    // after this call.
    m_server->listen(QHostAddress::LocalHost);
}

LoopbackServer::~LoopbackServer() = default;

quint16 LoopbackServer::port() const
{
    return m_server->serverPort();
}

QString LoopbackServer::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void LoopbackServer::reply(int status, const QByteArray &body)
{
    m_silent = false;
    m_status = status;
    m_body = body;
    m_location.clear();
}

void LoopbackServer::redirectTo(const QByteArray &location)
{
    reply(302, QByteArray());
    m_location = location;
}

void LoopbackServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes may have arrived before readyRead was connected. With none waiting, this call
        // finds no complete head and returns.
        readFrom(socket);
    }
}

void LoopbackServer::readFrom(QTcpSocket *socket)
{
    QByteArray &head = m_pending[socket];
    head += socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = head.left(end).split('\n');
    head.clear();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    if (m_onRequest)
        m_onRequest();
    if (m_silent)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Reply\r\n" +
                  (m_location.isEmpty() ? QByteArray() : "Location: " + m_location + "\r\n") +
                  "Content-Type: text/html\r\nContent-Length: " +
                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
    socket->disconnectFromHost();
}
