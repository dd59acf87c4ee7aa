#include "app/SingleInstance.h"

#include "app/Workstation.h"
#include "files/Files.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int kTimeoutMs = 2000;

QByteArray encode(const QStringList &arguments)
{
    return arguments.join(u'\n').toUtf8() + '\0';
}

// The other end of a connected local socket runs as this program's user.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           peer.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    return windowsFolder() + QStringLiteral("/instance");
}

bool SingleInstance::claim(const QStringList &arguments)
{
    files::makePrivateFolder(files::folderOf(m_name));
    QLockFile lock(m_name + QStringLiteral(".lock"));
    lock.tryLock(5000); // without the lock the name is still claimed, only less safely
    if (forward(arguments))
        return false;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered on the name, so whatever holds it is left from a killed copy.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
}

bool SingleInstance::forward(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs) || !peerIsThisUser(socket))
        return false;
    socket.write(encode(arguments));
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    // The running copy closes the connection once it has read the message.
    socket.waitForDisconnected(kTimeoutMs);
    return true;
}

void SingleInstance::readConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf('\0');
            if (end < 0)
                return;
            const QString text = QString::fromUtf8(buffer->left(end));
            socket->disconnectFromServer();
            Q_EMIT activationRequested(text.isEmpty() ? QStringList() : text.split(u'\n'));
        });
    }
}

} // namespace app
