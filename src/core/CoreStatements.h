#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the data module, line by line as they are run. Tables are given as their
// quoted full paths.
namespace core::statements {

// "SELECT MAX(" + column + ") AS MAX1", "FROM " + table.
QStringList maxOf(const QString &column, const QString &quotedTable);

QStringList selectAll(const QString &quotedTable);

// The log's INSERT. Each text keeps at most as many characters as its column holds (ORA 12,
// ACTIUNE 120, UTILIZATOR 16); line breaks become blanks, and double quotes too, as in every
// statement value, so an entry reads the same whoever logs it.
QStringList addLog(const QString &quotedLog, const QString &id, const QDate &date,
                   const QString &time, const QString &text, const QString &user);

// Keeps the entries from newest - 1000 on.
QStringList purgeLog(const QString &quotedLog, qint64 newest);

// Other acts of the unit in the same calendar year as date whose number is the same, or
// smaller with a later date, or larger with an earlier date.
QStringList checkActNumber(const QString &quotedActe, const QString &unitId, const QString &actId,
                           const QDate &date, const QString &number);

} // namespace core::statements
