#pragma once

#include <QString>

class DataModule;

// The user the online register's API knows a unit by, kept with the unit (every workstation
// sends as it), in the unit's companion row. Its password is never kept here.
namespace regesapi {

QString readApiUser(DataModule &dm, qint64 unitId);
// The unit's fiscal code (CF), under which its password is kept in the keyring.
QString readFiscalCode(DataModule &dm, qint64 unitId);
// Writes it into the unit's companion row, making the row when the unit has none.
void keepApiUser(DataModule &dm, qint64 unitId, const QString &user);

} // namespace regesapi
