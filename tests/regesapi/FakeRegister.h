#pragma once

#include "regesapi/ApiAddresses.h"
#include "regesapi/RegisterApi.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>

// The fake online register (fake_register.py) as a process listening on 127.0.0.1, started
// with the given options and stopped with the object.
class FakeRegister
{
public:
    explicit FakeRegister(const QStringList &options = {});
    ~FakeRegister();

    bool started() const { return m_port != 0; }
    // Its addresses with the client secret it expects and a short wait.
    regesapi::ApiAddresses addresses() const;
    QJsonObject state() const;
    void post(const QString &path) const;
    QByteArray fixture(const QString &name) const;

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// A client of the fake register, as the tests' sender signs on to it.
struct FakeClient
{
    explicit FakeClient(const FakeRegister &server,
                        const QString &password = QStringLiteral("parola"))
        : signOn(server.addresses(), QStringLiteral("api.user"), password), api(signOn)
    {
    }
    regesapi::SignOn signOn;
    regesapi::RegisterApi api;
};
