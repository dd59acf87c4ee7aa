#pragma once

#include <QString>

class DataModule;

// The administrator password of a database: "INIT"/"WIN" of its settings file, shared by all
// workstations of a network database. Read at every call, never cached, so a change made
// elsewhere is seen at once. Nothing here logs or returns a password. Over damaged settings
// (DataModule::settingsDamage) every question throws core::SettingsError: it fails closed.
class PasswordStore
{
public:
    explicit PasswordStore(DataModule &data) : m_data(data) {}

    // A password is stored (the value is not empty).
    bool isSet() const;

    // The typed password is the stored one (hashed or legacy form). False when none is set.
    bool accepts(const QString &typed) const;

    // What the "Administrare" button would do with this typed password: open when no
    // password is stored, or when a non-empty typed password is accepted. An empty typed
    // password only unlocks without rights, which does not open the window.
    bool opensAdministration(const QString &typed) const;

    // Stores a new password in the hashed form; an empty one switches the password off.
    void change(const QString &newPassword);

private:
    QString stored() const;

    DataModule &m_data;
};
