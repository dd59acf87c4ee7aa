#include "admin/PasswordStore.h"

#include "admin/PasswordHash.h"
#include "core/DataModule.h"
#include "core/SettingsError.h"

namespace {
const QString kSection = QStringLiteral("INIT");
const QString kKey = QStringLiteral("WIN");
} // namespace

QString PasswordStore::stored() const
{
    // A lost settings file must not read as a database without a password.
    if (const QString damage = m_data.settingsDamage(); !damage.isEmpty())
        throw core::SettingsError(damage);
    return m_data.ReadSetting(kSection, kKey);
}

bool PasswordStore::isSet() const
{
    return !stored().isEmpty();
}

bool PasswordStore::accepts(const QString &typed) const
{
    return password::matches(stored(), typed);
}

bool PasswordStore::opensAdministration(const QString &typed) const
{
    const QString value = stored();
    if (value.isEmpty())
        return true;
    return !typed.isEmpty() && password::matches(value, typed);
}

void PasswordStore::change(const QString &newPassword)
{
    // The hash is made before WriteSetting is entered, so when hashing throws the old value stays.
    m_data.WriteSetting(kSection, kKey,
                        newPassword.isEmpty() ? QString() : password::hash(newPassword));
}
