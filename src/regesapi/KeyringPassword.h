#pragma once

#include <QString>

#include <optional>

namespace regesapi {

// The API user's password in the desktop's keyring (Secret Service on Linux, the credential
// store on Windows), under the program's service and the unit's fiscal code and API user.
// Never a file of the program's: with no keyring the password is not kept and the call
// throws ApiError (NotConfigured) saying so.
namespace keyring {

std::optional<QString> readPassword(const QString &fiscalCode, const QString &user);
void keepPassword(const QString &fiscalCode, const QString &user, const QString &password);
// Nothing to forget is not an error.
void forgetPassword(const QString &fiscalCode, const QString &user);

} // namespace keyring

} // namespace regesapi
