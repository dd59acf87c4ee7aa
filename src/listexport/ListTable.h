#pragma once

#include "ui/QueryTableModel.h"
#include "xls/TableSheet.h"

class DataGrid;

namespace core {
struct Progress;
}

namespace listexport {

// The visible rows of query (its filter applied) under columns, as typed cells: numbers,
// dates, and texts, where a text in the program's date form counts as the date it shows (the
// lists show optional dates through calculated text fields). The query does not move.
// progress hears one step per row.
xls::Table queryTable(engine::Query &query, const QList<GridColumn> &columns, const QString &name,
                      const core::Progress &progress);

// The columns grid shows: those not hidden, in the order they stand on screen.
QList<GridColumn> shownColumns(const DataGrid &grid);

} // namespace listexport
