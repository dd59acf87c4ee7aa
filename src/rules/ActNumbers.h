#pragma once

#include <QString>

class DataModule;

// The act number register's remembered proposal: one counter per unit, in the settings
// section named like the unit, key "NRA". It does not restart with the year and follows the
// name, not the id.

// The number to propose: the stored whole number; 1 when the key is missing, 0, negative or
// not a number. A stored fraction proposes its whole part.
qint64 ProposedActNumber(const DataModule &dm, const QString &unitName);

// After a new act was saved: the next proposal is the saved number + 1, even when the key
// held more.
void RememberActNumber(DataModule &dm, const QString &unitName, qint64 saved);
