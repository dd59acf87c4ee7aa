#include "suggestions/SuggestionDownload.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace suggestions {

namespace {

// The system's proxy settings, for this request only rather than for the whole program.
class SystemProxies final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Sugestii"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Proxies on the way must not answer from their cache either.
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Left out, the system's language list would go along: the request carries the five keys
    // and nothing about the machine.
    request.setRawHeader("Accept-Language", "ro");
    // A redirect is followed only to where the request itself could have gone.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

// The name, telephone and e-mail go only where no one on the way can read them: https, or
// plain http to this machine itself (a test's server).
bool maySendTo(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

} // namespace

DownloadResult DownloadToFile(const QByteArray &address, QIODevice &file,
                              std::chrono::milliseconds timeout)
{
    const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
    if (!maySendTo(url))
        return DownloadResult::NoConnection;
    // Before anything is sent: a reply that cannot be kept would send the suggestion for nothing.
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly))
        return DownloadResult::FileNotCreated;

    QNetworkAccessManager manager;
    manager.setProxyFactory(new SystemProxies);
    QNetworkReply *reply = manager.get(requestFor(url));
    QEventLoop loop;
    qint64 stored = 0;
    bool cut = false;
    bool notWritten = false;
    bool givenUp = false;
    const auto readPieces = [&] {
        char piece[1024];
        while (!cut && !notWritten && reply->bytesAvailable() > 0) {
            const qint64 read =
                reply->read(piece, qMin<qint64>(sizeof piece, kReplyLimit - stored));
            if (read <= 0)
                return;
            if (file.write(piece, read) != read) {
                notWritten = true;
                reply->abort();
                return;
            }
            stored += read;
            if (stored >= kReplyLimit) {
                cut = true;
                reply->abort();
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [reply](const QUrl &target) {
        if (maySendTo(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readPieces);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer); // a coarse timer may give up a little early
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        givenUp = true;
        reply->abort();
    });
    limit.start(timeout);
    if (!reply->isFinished())
        loop.exec();
    readPieces();

    const bool successStatus =
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    const bool complete = reply->error() == QNetworkReply::NoError;
    delete reply;
    if (notWritten)
        return DownloadResult::FileNotCreated;
    return successStatus && !givenUp && (complete || cut) ? DownloadResult::Done
                                                          : DownloadResult::NoConnection;
}

bool SendQuery(const QByteArray &address, std::chrono::milliseconds timeout)
{
    QBuffer reply;
    reply.open(QIODevice::WriteOnly);
    return DownloadToFile(address, reply, timeout) == DownloadResult::Done &&
           reply.data().contains("SUCCES");
}

} // namespace suggestions
