#include "FakeRegister.h"

#include "regesapi/HttpExchange.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QEventLoop>

FakeRegister::FakeRegister(const QStringList &options)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(VEMORA_PYTHON),
                    QStringList{QStringLiteral(VEMORA_REGESAPI_FIXTURES "/fake_register.py"),
                                QStringLiteral("--schema"), QStringLiteral(VEMORA_REGES_SCHEMA)} +
                        options);
    if (!m_process.waitForStarted(10000))
        return;
    while (m_process.waitForReadyRead(10000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            m_port = line.mid(5).toUShort();
            return;
        }
    }
}

FakeRegister::~FakeRegister()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

regesapi::ApiAddresses FakeRegister::addresses() const
{
    regesapi::ApiAddresses addresses;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    addresses.api = QUrl(base + u'/');
    addresses.signOn = QUrl(base + QStringLiteral("/realms/API/protocol/openid-connect/token"));
    addresses.clientSecret = QStringLiteral("secret");
    addresses.wait = std::chrono::seconds(5);
    return addresses;
}

QJsonObject FakeRegister::state() const
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/test/state").arg(m_port))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject state = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return state;
}

void FakeRegister::post(const QString &path) const
{
    regesapi::post(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path), {}, {},
                   std::chrono::seconds(5));
}

QByteArray FakeRegister::fixture(const QString &name) const
{
    QFile file(QStringLiteral(VEMORA_REGESAPI_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
