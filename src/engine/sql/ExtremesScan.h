#pragma once

#include "engine/dbf/TableStore.h"
#include "engine/sql/ResultSet.h"
#include "engine/sql/SqlAst.h"

#include <memory>

namespace engine::sql {

// MAX and MIN of numeric or date columns over a whole table this store has not read: the
// values kept from an earlier session while they hold for the file (KeptExtremes), else one
// pass over the file reading the columns asked for, whose values are kept in turn. Either
// spares a picture of every record kept for a few numbers (a start-up re-seeds its counters
// from tables it may never show). Null when the statement is anything else or the store
// already holds the table, whose derived data then answers.
std::shared_ptr<const ResultSet> extremesByScan(const Select &select, TableStore &store);

} // namespace engine::sql
