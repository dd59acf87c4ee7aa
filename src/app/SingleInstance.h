#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace app {

// One running copy per user. The first copy listens on a local socket in the user's private
// work folder; a later copy hands its arguments to it and ends, and the first one brings its
// window forward. The name is taken under a lock file so that two copies started together
// cannot both become the first. Both ends talk only to a peer of the same user.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SingleInstance)
public:
    // name: the socket's path.
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket "instance" in the private work folder (Workstation.h).
    static QString defaultName();

    // Either hands arguments to the running copy (returns false: this copy should end) or
    // becomes the running copy (returns true). A socket left behind by a copy that was killed,
    // or held by another user, is removed and taken over. The socket's folder is made private
    // first: files::FileError when another user made it.
    bool claim(const QStringList &arguments);

Q_SIGNALS:
    // A later copy was started with these arguments.
    void activationRequested(const QStringList &arguments);

private:
    bool forward(const QStringList &arguments);
    void readConnection();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace app
