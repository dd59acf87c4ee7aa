#include "xls/TableSheet.h"

#include "xls/WorkbookBuilder.h"
#include "xls/WorkbookError.h"

#include <algorithm>

namespace xls {

namespace {

using H = CellStyle::Horizontal;
using V = CellStyle::Vertical;

// Characters of Arial 10 across an A4 page standing, between the default margins.
constexpr qsizetype PortraitWidth = 100;
// A title up to this long keeps to one line.
constexpr qsizetype ShortTitle = 24;
// Characters of space between the widest text of a column and the next one.
constexpr qsizetype Margin = 2;
// The height of one line of Arial 10.
constexpr double LinePoints = 12.75;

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

// The lines text takes wrapped at word ends within width characters.
int wrappedLines(const QString &text, qsizetype width)
{
    int lines = 1;
    qsizetype used = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (used > 0 && used + 1 + word.size() > width) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + word.size();
    }
    return lines;
}

// The characters each column shows, without its margin: its title on one line when that is
// short, and its longest cell, within bounds. A longer text wraps within the column rather
// than make every other column scroll off the screen.
std::vector<qsizetype> columnWidths(const Table &table)
{
    std::vector<qsizetype> widths;
    for (const TableColumn &column : table.columns)
        widths.push_back(
            std::max(std::min(column.title.size(), ShortTitle), longestWord(column.title)));
    for (const std::vector<TableCell> &cells : table.rows)
        for (size_t c = 0; c < std::min(widths.size(), cells.size()); ++c)
            widths[c] = std::max(widths[c], shownLength(cells[c], table.columns[c].decimals));
    for (qsizetype &width : widths)
        width = std::clamp<qsizetype>(width, 4, 60);
    return widths;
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
    if (table.rows.size() > size_t(MaxTableRows))
        throw WorkbookError::tooManyRows(qsizetype(table.rows.size()));
    WorkbookBuilder book(table.name);
    const int bold = book.addFont({QStringLiteral("Arial"), 10, true, false});
    CellStyle heading;
    heading.font = bold;
    heading.horizontal = H::Center;
    heading.vertical = V::Center;
    heading.wrap = true;
    heading.border = true;
    const int headingStyle = book.addStyle(heading);
    // Data cells sit at the top of rows that a wrapped text makes taller.
    CellStyle plain;
    plain.vertical = V::Top;
    const int plainStyle = book.addStyle(plain);
    CellStyle wrapped = plain;
    wrapped.wrap = true;
    const int wrappedStyle = book.addStyle(wrapped);
    CellStyle centred = plain;
    centred.horizontal = H::Center;
    const int centredStyle = book.addStyle(centred);
    CellStyle date = plain;
    date.horizontal = H::Center;
    date.customFormat = QStringLiteral("dd.mm.yyyy");
    const int dateStyle = book.addStyle(date);

    const int columns = int(table.columns.size());
    std::vector<int> numberStyles(size_t(columns), plainStyle);
    for (int c = 0; c < columns; ++c) {
        const int decimals = table.columns[size_t(c)].decimals;
        if (decimals >= 0) {
            CellStyle number = plain;
            number.customFormat = numberFormat(decimals);
            numberStyles[size_t(c)] = book.addStyle(number);
        }
    }
    const std::vector<qsizetype> widths = columnWidths(table);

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
    // Titles wrap within their columns; a title without a band has the band's row as well.
    int headingLines = 1;
    for (int c = 0; c < columns; ++c) {
        const TableColumn &column = table.columns[size_t(c)];
        const int spare = lastHeading > top && column.band.isEmpty() ? 1 : 0;
        headingLines =
            std::max(headingLines, wrappedLines(column.title, widths[size_t(c)]) - spare);
    }
    book.setRowHeight(lastHeading, LinePoints * headingLines);

    int row = lastHeading;
    for (const std::vector<TableCell> &cells : table.rows) {
        ++row;
        int lines = 1;
        for (int c = 0; c < std::min(columns, int(cells.size())); ++c) {
            const TableCell &cell = cells[size_t(c)];
            const qsizetype width = widths[size_t(c)];
            if (const auto *text = std::get_if<QString>(&cell); text && !text->isEmpty()) {
                // A text wider than its column wraps; the row is made as tall as it needs,
                // since readers keep the height a row is written with. Its letters are
                // narrower than the digits a column's width counts.
                const bool wraps = text->size() > width;
                if (wraps)
                    lines = std::max(lines, wrappedLines(*text, (width + Margin) * 6 / 5));
                book.setText(row, c + 1, *text,
                             wraps                              ? wrappedStyle
                             : table.columns[size_t(c)].centred ? centredStyle
                                                                : plainStyle);
            } else if (const auto *number = std::get_if<double>(&cell))
                book.setNumber(row, c + 1, *number, numberStyles[size_t(c)]);
            else if (const auto *day = std::get_if<QDate>(&cell); day && day->isValid())
                book.setNumber(row, c + 1, dateNumber(*day), dateStyle);
        }
        if (lines > 1)
            book.setRowHeight(row, LinePoints * lines);
    }
    qsizetype total = 0;
    for (int c = 0; c < columns; ++c) {
        const qsizetype width = widths[size_t(c)] + Margin;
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
