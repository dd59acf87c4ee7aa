#include "xls/TableSheet.h"

#include "xls/WorkbookBuilder.h"

#include <algorithm>

namespace xls {

namespace {

using H = CellStyle::Horizontal;
using V = CellStyle::Vertical;

// Characters of Arial 10 across an A4 page standing, between the default margins.
constexpr qsizetype PortraitWidth = 100;

// Spreadsheets count days from 30.12.1899 for every date after February 1900.
double dateNumber(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

QString numberFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

// The characters a cell needs to show whole.
qsizetype shownLength(const TableCell &cell, int decimals)
{
    if (const auto *text = std::get_if<QString>(&cell))
        return text->size();
    if (const auto *number = std::get_if<double>(&cell))
        return decimals >= 0 ? QString::number(*number, 'f', decimals).size()
                             : QString::number(*number, 'g', 15).size();
    if (std::holds_alternative<QDate>(cell))
        return 10;
    return 0;
}

qsizetype longestWord(const QString &text)
{
    qsizetype longest = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, word.size());
    return longest;
}

// Runs of consecutive columns sharing a band, as [first, last] from 0.
std::vector<std::pair<int, int>> bandRuns(const std::vector<TableColumn> &columns)
{
    std::vector<std::pair<int, int>> runs;
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[size_t(c)].band.isEmpty())
            continue;
        if (!runs.empty() && runs.back().second == c - 1 &&
            columns[size_t(runs.back().first)].band == columns[size_t(c)].band)
            runs.back().second = c;
        else
            runs.push_back({c, c});
    }
    return runs;
}

} // namespace

Workbook tableWorkbook(const Table &table)
{
    WorkbookBuilder book(table.name);
    const int bold = book.addFont({QStringLiteral("Arial"), 10, true, false});
    CellStyle heading;
    heading.font = bold;
    heading.horizontal = H::Center;
    heading.vertical = V::Center;
    heading.wrap = true;
    heading.border = true;
    const int headingStyle = book.addStyle(heading);
    CellStyle date;
    date.horizontal = H::Center;
    date.customFormat = QStringLiteral("dd.mm.yyyy");
    const int dateStyle = book.addStyle(date);

    const int columns = int(table.columns.size());
    std::vector<int> numberStyles(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const int decimals = table.columns[size_t(c)].decimals;
        if (decimals >= 0) {
            CellStyle number;
            number.customFormat = numberFormat(decimals);
            numberStyles[size_t(c)] = book.addStyle(number);
        }
    }

    // The title, a blank row, then the column titles.
    int top = 1;
    if (!table.title.isEmpty()) {
        CellStyle title;
        title.font = book.addFont({QStringLiteral("Arial"), 12, true, false});
        book.setText(1, 1, table.title, book.addStyle(title));
        top = 3;
    }
    const std::vector<std::pair<int, int>> runs = bandRuns(table.columns);
    const int lastHeading = runs.empty() ? top : top + 1;
    for (int c = 0; c < columns; ++c) {
        const TableColumn &column = table.columns[size_t(c)];
        if (lastHeading > top && column.band.isEmpty()) {
            book.setText(top, c + 1, column.title, headingStyle);
            book.setStyle(lastHeading, c + 1, headingStyle);
            book.merge(top, c + 1, lastHeading, c + 1);
        } else {
            book.setText(lastHeading, c + 1, column.title, headingStyle);
        }
    }
    for (const auto &[first, last] : runs) {
        book.setText(top, first + 1, table.columns[size_t(first)].band, headingStyle);
        for (int c = first + 1; c <= last; ++c)
            book.setStyle(top, c + 1, headingStyle);
        if (last > first)
            book.merge(top, first + 1, top, last + 1);
    }
    book.freezeRows(lastHeading);

    std::vector<qsizetype> widths(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        widths[size_t(c)] = longestWord(table.columns[size_t(c)].title);
    int row = lastHeading;
    for (const std::vector<TableCell> &cells : table.rows) {
        ++row;
        for (int c = 0; c < std::min(columns, int(cells.size())); ++c) {
            const TableCell &cell = cells[size_t(c)];
            const int decimals = table.columns[size_t(c)].decimals;
            widths[size_t(c)] = std::max(widths[size_t(c)], shownLength(cell, decimals));
            if (const auto *text = std::get_if<QString>(&cell); text && !text->isEmpty())
                book.setText(row, c + 1, *text);
            else if (const auto *number = std::get_if<double>(&cell))
                book.setNumber(row, c + 1, *number, numberStyles[size_t(c)]);
            else if (const auto *day = std::get_if<QDate>(&cell); day && day->isValid())
                book.setNumber(row, c + 1, dateNumber(*day), dateStyle);
        }
    }
    // A margin of two characters; a long text is cut at the column's edge rather than make
    // every other column scroll off the screen.
    qsizetype total = 0;
    for (int c = 0; c < columns; ++c) {
        const qsizetype width = std::clamp<qsizetype>(widths[size_t(c)], 4, 60) + 2;
        total += width;
        book.setColumnWidth(c + 1, double(width));
    }
    if (total > PortraitWidth)
        book.fitToLandscapeWidth();
    else
        book.fitToPageWidth();
    return book.build();
}

} // namespace xls
