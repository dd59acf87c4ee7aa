#include "regesapi/SignOn.h"

#include "regesapi/ApiError.h"
#include "regesapi/HttpExchange.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace regesapi {

namespace {

// A token due to expire within this is renewed before it is used.
constexpr qint64 kRenewBeforeSeconds = 30;

QByteArray formEncoded(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out.append('&');
        out.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    return out;
}

} // namespace

SignOn::SignOn(ApiAddresses addresses, QString user, QString password)
    : m_addresses(std::move(addresses)), m_user(std::move(user)), m_password(std::move(password))
{
}

QByteArray SignOn::authorization()
{
    if (m_token.isEmpty() || QDateTime::currentDateTimeUtc() >= m_goodUntil)
        signOn();
    return "Bearer " + m_token;
}

void SignOn::signOn()
{
    const QString problem = configurationProblem(m_addresses);
    if (!problem.isEmpty())
        throw ApiError(ApiError::Kind::NotConfigured, problem);
    const QByteArray form =
        formEncoded({{QStringLiteral("grant_type"), QStringLiteral("password")},
                     {QStringLiteral("client_id"), QLatin1String(kClientId)},
                     {QStringLiteral("client_secret"), m_addresses.clientSecret},
                     {QStringLiteral("username"), m_user},
                     {QStringLiteral("password"), m_password}});
    const HttpReply reply =
        post(m_addresses.signOn, {{"Content-Type", "application/x-www-form-urlencoded"}}, form,
             m_addresses.wait);
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    const QString error = answer.value(QStringLiteral("error")).toString();
    if (reply.status == 400 || reply.status == 401) {
        if (error == u"invalid_grant")
            throw ApiError(ApiError::Kind::Credentials, m_user);
        throw ApiError(ApiError::Kind::NotConfigured,
                       QStringLiteral("Autentificarea a refuzat clientul API: %1")
                           .arg(error.isEmpty() ? QString::number(reply.status) : error));
    }
    const QString token = answer.value(QStringLiteral("access_token")).toString();
    if (reply.status != 200 || token.isEmpty())
        throw ApiError(ApiError::Kind::Server, QStringLiteral("Autentificare: HTTP %1 %2")
                                                   .arg(reply.status)
                                                   .arg(QString::fromUtf8(reply.body.left(200))));
    const qint64 lifetime = answer.value(QStringLiteral("expires_in")).toInteger(300);
    m_token = token.toLatin1();
    m_goodUntil = QDateTime::currentDateTimeUtc().addSecs(
        std::max<qint64>(0, lifetime - kRenewBeforeSeconds));
}

} // namespace regesapi
