#include "CoreStatements.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/Value.h"

namespace core::statements {

namespace {

// The text as the column will hold it, in code page 1250 characters.
QString fitted(QString text, int width)
{
    text.remove(QLatin1Char('"'));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cp1250::decode(cp1250::encode(text).left(width));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString quotedDate(const QDate &date)
{
    return quoted(engine::formatDate(date));
}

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
            quotedDate(date) + QLatin1Char(','),
            quoted(fitted(time, 12)) + QLatin1Char(','),
            quoted(fitted(text, 120)) + QLatin1Char(','),
            quoted(fitted(user, 16)) + QLatin1Char(')')};
}

QStringList purgeLog(const QString &quotedLog, qint64 newest)
{
    return {QStringLiteral("DELETE FROM ") + quotedLog,
            QStringLiteral("WHERE IDLOG<") + QString::number(newest - 1000)};
}

QStringList checkActNumber(const QString &quotedActe, const QString &unitId, const QString &actId,
                           const QDate &date, const QString &number)
{
    const QString d = quotedDate(date);
    const QString &n = number;
    return {QStringLiteral("SELECT TIPACT, NRA, DATAA"),
            QStringLiteral("FROM ") + quotedActe,
            QStringLiteral("WHERE IDUNIT=") + unitId,
            QStringLiteral("AND IDACT<>") + actId,
            QStringLiteral("AND DATAA>=") + quotedDate(QDate(date.year(), 1, 1)),
            QStringLiteral("AND DATAA<") + quotedDate(QDate(date.year() + 1, 1, 1)),
            QStringLiteral("AND ((NRA=") + n + QStringLiteral(") OR (NRA<") + n +
                QStringLiteral(" AND DATAA>") + d + QLatin1Char(')'),
            QStringLiteral("OR (NRA>") + n + QStringLiteral(" AND DATAA<") + d +
                QStringLiteral("))")};
}

} // namespace core::statements
