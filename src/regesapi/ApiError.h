#pragma once

#include <QString>

#include <stdexcept>

namespace regesapi {

// Every failure of an exchange with the online register, by what the clerk can do about it.
// detail() keeps what the peer or the network said, for the log and the message's second line.
class ApiError : public std::runtime_error
{
public:
    enum class Kind
    {
        NotConfigured, // an address or the client secret is missing or not allowed
        Credentials,   // the sign-on refused the API user or its password
        NoNetwork,     // no connection could be made (name, route, refused, TLS)
        NotAnswering,  // no whole answer within the bounded wait
        ReplyTooLarge, // the answer went past its bound
        SchemaRefused, // the register refused the message against its schema (HTTP 400)
        Server,        // any other answer the protocol does not expect
    };

    ApiError(Kind kind, const QString &detail);

    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    // The Romanian sentence a clerk reads, then the detail on a line of its own.
    QString userText() const;

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace regesapi
