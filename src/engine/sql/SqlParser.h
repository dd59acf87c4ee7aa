#pragma once

#include "engine/sql/SqlAst.h"

namespace engine::sql {

// Parses one statement (an optional ';' may close it). Throws EngineError with the line and
// column of the first word that does not fit the dialect.
Statement parse(const QByteArray &statement);

} // namespace engine::sql
