#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>

namespace regesapi {

struct HttpReply
{
    int status = 0;
    QByteArray body;
};

// Answers of the register are small: a receipt, a result, a token.
inline constexpr qint64 kReplyLimit = 1024 * 1024;

// One POST of body to url with the given headers, waited for at most wait while events keep
// running. Certificates are checked as the system trusts them; the system's proxy is used.
// Any HTTP status is returned; no connection, no whole answer in time, or an answer past
// kReplyLimit throw ApiError (NoNetwork, NotAnswering, ReplyTooLarge).
HttpReply post(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers,
               const QByteArray &body, std::chrono::milliseconds wait);

} // namespace regesapi
