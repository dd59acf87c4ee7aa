#pragma once

#include "xls/Workbook.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace xls {

// One cell of a table: empty, a text (an empty one is an empty cell), a number or a date.
using TableCell = std::variant<std::monostate, QString, double, QDate>;

struct TableColumn
{
    QString title;
    QString band;      // a title over consecutive columns that share it; empty for none
    int decimals = -1; // numbers shown with this many fraction digits; -1 as stored
};

// A list as a window shows it: its columns in order and its rows of typed cells.
struct Table
{
    QString name; // the sheet's name
    std::vector<TableColumn> columns;
    std::vector<std::vector<TableCell>> rows;
};

// A one-sheet workbook of the table: bold titles over the rows (bands merged over their
// columns, a title without a band over both heading rows), dates as date cells in the program's
// dd.mm.yyyy form, numbers as numbers, columns as wide as their longest title or text within
// bounds. Printed on A4 scaled to the page's width.
Workbook tableWorkbook(const Table &table);

} // namespace xls
