#pragma once

#include <QString>

// The two forms an administrator password may be stored in, GUI-free and independent of
// where the value is kept.
//
// New passwords are stored as an argon2id string (libsodium's crypto_pwhash_str over the
// UTF-8 bytes of the password, interactive limits): slow and salted, so a copied settings
// file does not give the password away. Values in the legacy scrambled form (CodeazaStr)
// written by older installations are still accepted.
namespace password {

// A fresh argon2id string for the password; throws std::runtime_error when libsodium cannot
// start or the hash cannot be made (out of memory).
QString hash(const QString &plain);

// True when the stored value is in the hashed form (as opposed to the legacy one).
bool isHashed(const QString &stored);

// True when the typed password is the one stored, in either form. An empty stored value
// holds no password and matches nothing.
bool matches(const QString &stored, const QString &typed);

} // namespace password
