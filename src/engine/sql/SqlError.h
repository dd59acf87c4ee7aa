#pragma once

#include "engine/dbf/EngineError.h"

#include <QByteArray>

namespace engine::sql {

// The texts the engine reports; the words of a statement are code page 1250 bytes.
EngineError syntaxError(int line, int column, const QByteArray &near);
EngineError unknownColumn(const QByteArray &name);
EngineError tableMissing(const QString &path);

} // namespace engine::sql
