/*
 * Builds SQL statements as lists of lines and runs none of them; DataModule passes the lists to
 * its queries. Dates and log texts become literals here, while table names, ids and act numbers
 * are inserted as given, so the caller must quote or check them first.
 */
#include "CoreStatements.h"

#include "engine/dbf/Cp1250.h"
#include "engine/sql/SqlLiteral.h"

namespace core::statements {

namespace {

using engine::dateLiteral;

// The text as the log's one-line column will hold it, as a statement value.
QString logLiteral(QString text, int width)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Cut after encoding because the column width counts bytes, and Windows-1250 uses one byte per
    // character; decoding then gives back exactly what fits.
    return engine::textLiteral(cp1250::decode(cp1250::encode(text).left(width)));
}

} // namespace

QStringList maxOf(const QString &column, const QString &quotedTable)
{
    return {QStringLiteral("SELECT MAX(") + column + QStringLiteral(") AS MAX1"),
            QStringLiteral("FROM ") + quotedTable};
}

QStringList selectAll(const QString &quotedTable)
{
    return {QStringLiteral("SELECT * FROM ") + quotedTable};
}

QStringList addLog(const QString &quotedLog, const QString &id, const QDate &date,
                   const QString &time, const QString &text, const QString &user)
{
    return {QStringLiteral("INSERT INTO ") + quotedLog,
            QStringLiteral("(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)"),
            QStringLiteral("VALUES ("),
            id + QLatin1Char(','),
            dateLiteral(date) + QLatin1Char(','),
            logLiteral(time, 12) + QLatin1Char(','),
            logLiteral(text, 120) + QLatin1Char(','),
            logLiteral(user, 16) + QLatin1Char(')')};
}

QStringList purgeLog(const QString &quotedLog, qint64 newest)
{
    // With newest = 5000 the condition is IDLOG<4000, so entry 4000 stays.
    return {QStringLiteral("DELETE FROM ") + quotedLog,
            QStringLiteral("WHERE IDLOG<") + QString::number(newest - 1000)};
}

QStringList checkActNumber(const QString &quotedActe, const QString &unitId, const QString &actId,
                           const QDate &date, const QString &number)
{
    const QString d = dateLiteral(date);
    const QString &n = number;
    // For number 12 dated 10 May 2024 this finds another 12 from any day of 2024, an 11 dated
    // after 10 May, or a 13 dated before it. The year's upper bound is exclusive, and IDACT<>
    // keeps an act from clashing with itself.
    return {QStringLiteral("SELECT TIPACT, NRA, DATAA"),
            QStringLiteral("FROM ") + quotedActe,
            QStringLiteral("WHERE IDUNIT=") + unitId,
            QStringLiteral("AND IDACT<>") + actId,
            QStringLiteral("AND DATAA>=") + dateLiteral(QDate(date.year(), 1, 1)),
            QStringLiteral("AND DATAA<") + dateLiteral(QDate(date.year() + 1, 1, 1)),
            QStringLiteral("AND ((NRA=") + n + QStringLiteral(") OR (NRA<") + n +
                QStringLiteral(" AND DATAA>") + d + QLatin1Char(')'),
            QStringLiteral("OR (NRA>") + n + QStringLiteral(" AND DATAA<") + d +
                QStringLiteral("))")};
}

} // namespace core::statements
