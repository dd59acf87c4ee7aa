#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace app {

// One running copy per user. The first copy listens on a local socket named after the user;
// a later copy hands its arguments to it and ends, and the first one brings its window
// forward. The name is taken under a lock file so that two copies started together cannot
// both become the first.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SingleInstance)
public:
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // "vemora-instance-" + the login name (a socket in the temporary folder, beside the
    // program's own per-user folder there).
    static QString defaultName();

    // Either hands arguments to the running copy (returns false: this copy should end) or
    // becomes the running copy (returns true). A socket left behind by a copy that was killed
    // is removed and taken over.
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
