#pragma once

#include <QString>

namespace reges {

struct PersonName
{
    QString surname;
    QString firstNames;
};

// The register kept one NUME per employee; the online register wants the surname and the
// first names apart. Until the clerk says otherwise, the first word is the surname (a
// hyphenated double surname is one word) and the remaining words are the first names.
PersonName splitName(const QString &fullName);

} // namespace reges
