#pragma once

#include <QString>

#include <functional>

namespace engine {
class Query;
}
namespace xls {
class Workbook;
}

// How a report template is filled: marker texts in the cells of its first sheet say where the
// caller's values and the rows of a query go.
//
//   "#DBF"          anywhere in the data row: the row repeated once per record (emptied)
//   "#" + field     a whole cell of the data row: that field of the record
//   "%NRCRT"        a whole cell of the data row: the record's running number from 1
//
// A cell's marker is its text trimmed, compared without regard to letter case.
namespace reports {

// Replaces every occurrence of marker, in any letter case, by value in every cell, left to
// right and resuming after each inserted value, so a value holding the marker ends. A cell
// holding it becomes text (trimmed); the others keep their value and type.
void ReplaceText(xls::Workbook &book, const QString &marker, const QString &value);

// Writes one copy of the data row per record, from the query's current record to its last,
// then removes the data row; rows below move down as the copies push them. A text field is
// written as text, any other as a number: dates as days from 30.12.1899, null as 0. A marker
// naming a field the query lacks stays as its text. The query's views are frozen during the
// walk, and the query is put back on the record it stood on. pump, when given, runs after each
// record so a window stays responsive. Nothing happens for a closed query or without a data
// row.
void FillFromQuery(xls::Workbook &book, engine::Query &query,
                   const std::function<void()> &pump = {});

} // namespace reports
