#pragma once

#include "regesapi/HttpExchange.h"
#include "regesapi/MessageResult.h"
#include "regesapi/SignOn.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace regesapi {

// The calls of the register's API a sender needs, each one exchange under the signed-on
// token (signed on again once when the token is refused). Failures are ApiError.
class RegisterApi
{
public:
    explicit RegisterApi(SignOn &signOn) : m_signOn(signOn) {}

    // Signs on now, so that a refused user or password is known before anything is sent.
    void signOn() { m_signOn.authorization(); }
    // POSTs one message (as built and checked) to the channel its operation belongs to and
    // returns its receipt. A refusal against the schema (HTTP 400, or a receipt of zeros)
    // throws SchemaRefused with the register's text.
    QString send(const QString &operation, const QByteArray &xml);
    // The next unread result of consumer's place in the queue, left unread until commitRead.
    std::optional<MessageResult> readResult(const QString &consumerId);
    void commitRead(const QString &consumerId);

    // "api/Salariat" for the employee's operations, "api/Contract" for the others.
    static QString channelFor(const QString &operation);

private:
    HttpReply exchange(const QString &path, const QString &consumerId, const QByteArray &body,
                       const QByteArray &contentType);

    SignOn &m_signOn;
};

} // namespace regesapi
