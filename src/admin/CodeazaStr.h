#pragma once

#include <QByteArray>
#include <QString>

// The legacy scrambling of the administrator password. Databases written by older
// installations hold this form in "INIT"/"WIN", so it must stay bit for bit what it always
// was: a deterministic function of the password bytes (code page 1250), seeded from their
// sum, producing 1 + size + c bytes with c from 6 to 35. The inserted bytes lie in 32..181,
// so the result may begin or end with a blank.
//
// New passwords are no longer stored in this form (see PasswordStore.h); it is kept to accept
// the stored values that exist.
QByteArray CodeazaStr(const QByteArray &text);

// The same over text: encoded to code page 1250, scrambled, decoded back.
QString CodeazaStr(const QString &text);
