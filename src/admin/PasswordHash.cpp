#include "admin/PasswordHash.h"

#include "admin/CodeazaStr.h"
#include "engine/dbf/Cp1250.h"

#include <sodium.h>

#include <stdexcept>

namespace password {

namespace {

void startSodium()
{
    // sodium_init is idempotent and thread-safe; the static keeps it to one call.
    static const int status = sodium_init();
    if (status < 0)
        throw std::runtime_error("Unable to start the password library");
}

} // namespace

QString hash(const QString &plain)
{
    startSodium();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Unable to store the password: not enough memory");
    return QString::fromLatin1(out);
}

bool isHashed(const QString &stored)
{
    // Scrambled values start with a byte of 32..181 taken from inside the scrambled text;
    // a legacy value beginning with this prefix would need 9 such bytes in a row by chance.
    return stored.startsWith(QLatin1String("$argon2"));
}

bool matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    startSodium();
    if (isHashed(stored)) {
        const QByteArray encoded = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(encoded.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0;
    }
    const QByteArray expected = cp1250::encode(stored);
    const QByteArray scrambled = CodeazaStr(cp1250::encode(typed));
    return expected.size() == scrambled.size() &&
           sodium_memcmp(expected.constData(), scrambled.constData(),
                         static_cast<size_t>(expected.size())) == 0;
}

} // namespace password
