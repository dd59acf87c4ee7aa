#pragma once

#include "regesapi/ApiAddresses.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace regesapi {

// The employer's access token, by the password grant of the register's sign-on
// (client "reges-api" and its secret, the API user and its password), asked for when first
// needed and again once it has expired or been refused. The password lives in this object
// only: it is never written anywhere.
class SignOn
{
public:
    SignOn(ApiAddresses addresses, QString user, QString password);

    // "Bearer TOKEN", signing on when there is no token that is still good for a while.
    QByteArray authorization();
    // The token was refused (HTTP 401): the next authorization() signs on again.
    void forget() { m_token.clear(); }

    const ApiAddresses &addresses() const { return m_addresses; }

private:
    void signOn();

    ApiAddresses m_addresses;
    QString m_user;
    QString m_password;
    QByteArray m_token;
    QDateTime m_goodUntil;
};

inline constexpr const char *kClientId = "reges-api";

} // namespace regesapi
