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
    QString band;         // a title over consecutive columns that share it; empty for none
    int decimals = -1;    // numbers shown with this many fraction digits; -1 as stored
    bool centred = false; // texts in the middle of the column, as dates always are
};

// A list as a window shows it: its columns in order and its rows of typed cells.
struct Table
{
    QString name;  // the sheet's name
    QString title; // above the table, saying what the list holds; empty for none
    std::vector<TableColumn> columns;
    std::vector<std::vector<TableCell>> rows;
};

// The rows a table may hold: a sheet's 65,536 rows less the title, the blank row under it and
// two heading rows.
constexpr int MaxTableRows = 65536 - 4;

// A one-sheet workbook of the table: its title, then bold column titles over the rows (bands
// merged over their columns, a title without a band over both heading rows) that stay in view
// while the rows scroll, dates as date cells in the program's dd.mm.yyyy form, numbers as
// numbers, columns as wide as their longest title or text within bounds. Printed on A4 scaled
// to the page's width, turned sideways when the columns are wider than a standing page.
// Throws WorkbookError::tooManyRows for a table of more than MaxTableRows rows.
Workbook tableWorkbook(const Table &table);

} // namespace xls
