#include "regesapi/HttpExchange.h"

#include "regesapi/ApiError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace regesapi {

namespace {

class SystemProxies final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

} // namespace

HttpReply post(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers,
               const QByteArray &body, std::chrono::milliseconds wait)
{
    QNetworkAccessManager manager;
    manager.setProxyFactory(new SystemProxies);
    // A redirect could carry the token to another host.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QByteArray received;
    bool tooLarge = false;
    bool late = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        received += reply->read(kReplyLimit + 1 - received.size());
        if (received.size() > kReplyLimit) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        late = true;
        reply->abort();
    });
    timer.start(wait);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    if (!tooLarge && !late)
        received += reply->read(kReplyLimit + 1 - received.size());
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();

    if (tooLarge || received.size() > kReplyLimit)
        throw ApiError(ApiError::Kind::ReplyTooLarge,
                       QStringLiteral("%1 (peste %2 octeti)").arg(url.toString()).arg(kReplyLimit));
    if (late || error == QNetworkReply::TimeoutError)
        throw ApiError(ApiError::Kind::NotAnswering,
                       QStringLiteral("%1 (%2 s)").arg(url.toString()).arg(wait.count() / 1000));
    if (status == 0)
        throw ApiError(ApiError::Kind::NoNetwork,
                       QStringLiteral("%1: %2").arg(url.toString(), errorText));
    return HttpReply{status, received};
}

} // namespace regesapi
