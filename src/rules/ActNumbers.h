#pragma once

#include <QString>

class DataModule;

// The act number register's remembered proposal: one counter per unit, in the settings
// section named like the unit, key "NRA". It does not restart with the year and follows the
// name, not the id.

// The section of a unit's counter: the name itself wherever the settings file can hold it, so
// the keys written so far stay where they are. A name it cannot hold ("]" or a line break in
// it, a name of blanks) gets a double quote, which no cleaned name carries, and the name with
// "%", "]", CR and LF written as %25, %5D, %0D and %0A.
QString ActNumberSection(const QString &unitName);

// The number to propose: the stored whole number; 1 when the key is missing, 0, negative or
// not a number. A stored fraction proposes its whole part.
qint64 ProposedActNumber(const DataModule &dm, const QString &unitName);

// After a new act was saved: the next proposal is the saved number + 1, even when the key
// held more.
void RememberActNumber(DataModule &dm, const QString &unitName, qint64 saved);
