/*
 * Builds the errors for SQL failures and returns them for the caller to throw, decoding statement
 * bytes from code page 1250.
 */
#include "SqlError.h"

#include "Cp1250.h"

namespace engine::sql {

EngineError syntaxError(int line, int column, const QByteArray &near)
{
    // The quoted text goes in last, so a %1 inside it is not replaced.
    return EngineError(QStringLiteral("Syntax error at line %1, column %2 near '%3'")
                           .arg(line)
                           .arg(column)
                           .arg(cp1250::decode(near)));
}

EngineError unknownColumn(const QByteArray &name)
{
    return EngineError(QStringLiteral("Unknown column %1").arg(cp1250::decode(name)));
}

EngineError tableMissing(const QString &path)
{
    return EngineError(QStringLiteral("Table does not exist: %1").arg(path));
}

} // namespace engine::sql
