#include "regesapi/RegisterApi.h"

#include "regesapi/ApiError.h"
#include "regesapi/HttpExchange.h"

#include <QUrlQuery>

namespace regesapi {

namespace {

QString shortText(const QByteArray &body)
{
    return QString::fromUtf8(body.left(2000)).trimmed();
}

} // namespace

QString RegisterApi::channelFor(const QString &operation)
{
    return operation.endsWith(QStringLiteral("Salariat")) ? QStringLiteral("api/Salariat")
                                                          : QStringLiteral("api/Contract");
}

HttpReply RegisterApi::exchange(const QString &path, const QString &consumerId,
                                const QByteArray &body, const QByteArray &contentType)
{
    QUrl url = endpoint(m_signOn.addresses().api, path);
    if (!consumerId.isEmpty())
        url.setQuery(QUrlQuery{{QStringLiteral("consumerId"), consumerId}});
    for (int attempt = 0;; ++attempt) {
        const HttpReply reply = post(url,
                                     {{"Authorization", m_signOn.authorization()},
                                      {"Content-Type", contentType},
                                      {"Accept", "text/xml"}},
                                     body, m_signOn.addresses().wait);
        if (reply.status != 401)
            return reply;
        if (attempt > 0)
            throw ApiError(ApiError::Kind::Credentials,
                           QStringLiteral("Tokenul de acces a fost refuzat."));
        m_signOn.forget();
    }
}

QString RegisterApi::send(const QString &operation, const QByteArray &xml)
{
    const HttpReply reply = exchange(channelFor(operation), {}, xml, "text/xml");
    if (reply.status == 400)
        throw ApiError(ApiError::Kind::SchemaRefused, shortText(reply.body));
    if (reply.status != 200)
        throw ApiError(ApiError::Kind::Server,
                       QStringLiteral("HTTP %1 %2").arg(reply.status).arg(shortText(reply.body)));
    const QString receipt = parseReceipt(reply.body);
    if (receipt.isEmpty())
        throw ApiError(ApiError::Kind::Server,
                       QStringLiteral("Raspuns fara recipisa: %1").arg(shortText(reply.body)));
    if (isRefusedReceipt(receipt))
        throw ApiError(ApiError::Kind::SchemaRefused, shortText(reply.body));
    return receipt;
}

std::optional<MessageResult> RegisterApi::readResult(const QString &consumerId)
{
    const HttpReply reply =
        exchange(QStringLiteral("api/Status/ReadMessage"), consumerId, {}, "text/xml");
    if (reply.status == 204)
        return std::nullopt;
    if (reply.status != 200)
        throw ApiError(ApiError::Kind::Server,
                       QStringLiteral("HTTP %1 %2").arg(reply.status).arg(shortText(reply.body)));
    return parseResult(reply.body);
}

void RegisterApi::commitRead(const QString &consumerId)
{
    const HttpReply reply =
        exchange(QStringLiteral("api/Status/CommitRead"), consumerId, {}, "text/xml");
    if (reply.status != 200 && reply.status != 204)
        throw ApiError(ApiError::Kind::Server,
                       QStringLiteral("HTTP %1 %2").arg(reply.status).arg(shortText(reply.body)));
}

} // namespace regesapi
