#pragma once

#include "engine/sql/PictureCache.h"
#include "engine/sql/ResultSet.h"
#include "engine/sql/SqlAst.h"

namespace engine::sql {

// Reads the tables a SELECT names and builds its result; the pictures it read, in the order
// the statement names them, go to tablesRead when given (none when a scan of the file
// answered without a picture).
// Columns derived from the pictures are kept in pictures for later statements. A join whose
// rows would take more than memoryLimit bytes throws instead of taking the machine's memory.
std::shared_ptr<const ResultSet> runSelect(const Select &select, TableStore &store,
                                           PictureCache &pictures, qint64 memoryLimit,
                                           std::vector<TablePtr> *tablesRead = nullptr);

// The tables a SELECT reads, in the order it names them.
std::vector<QString> tablesOf(const Select &select);

// INSERT, UPDATE, DELETE, CREATE TABLE: one writer per statement; every row is checked and
// encoded before the first byte is written; UPDATE and DELETE find their rows through the
// derived data in pictures. Returns the number of rows affected.
int runChange(const Statement &statement, TableStore &store, PictureCache &pictures);

// The table a changing statement writes.
QString targetOf(const Statement &statement);

} // namespace engine::sql
