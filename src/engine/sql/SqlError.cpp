#include "engine/sql/SqlError.h"

#include "engine/dbf/Cp1250.h"

namespace engine::sql {

EngineError syntaxError(int line, int column, const QByteArray &near)
{
    // An empty word is the end of the text: "near ''" would tell the reader nothing.
    if (near.isEmpty())
        return EngineError(
            QStringLiteral("Syntax error at line %1, column %2: the statement ends too early")
                .arg(line)
                .arg(column));
    // The decoded word goes in last, because a later arg call would replace a %1 written inside
    // it.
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
    return EngineError(QStringLiteral("Table does not exist: %1").arg(path),
                       files::Failure::Missing);
}

} // namespace engine::sql
