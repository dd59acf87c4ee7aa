/*
 * Holds the rows of the first sheet and reshapes them when rows are copied in or deleted. Each row
 * is a heap object that formulas, merges and ranges point to, so the vector can shift and only the
 * index fields need renumbering. The rule behind this is that m_rows[i]->index equals i, except in
 * the middle of a move. deleteRows() moves references off the doomed rows before it frees them,
 * while insertRowCopies() renumbers first and adapts the copies after.
 */
#include "xls/Sheet.h"

#include "xls/WorkbookError.h"

#include <algorithm>
#include <unordered_map>

namespace xls {

// Clones the FormulaCell too, so that a copied row can shift its formula without touching the
// source's.
SheetCell::SheetCell(const SheetCell &other)
    : col(other.col), xf(other.xf), type(other.type), code(other.code), number(other.number),
      text(other.text),
      formula(other.formula ? std::make_unique<FormulaCell>(*other.formula) : nullptr),
      trailing(other.trailing)
{
}

SheetCell &SheetCell::operator=(const SheetCell &other)
{
    if (this != &other)
        *this = SheetCell(other);
    return *this;
}

namespace {

// An area's rows after rows first..first+count-1 are removed; false when none of it is left.
bool shrinkRange(RowPos &top, RowPos &bottom, int first, int count, Sheet &sheet)
{
    const auto gone = [&](const RowPos &p) {
        return p.row && p.row->index >= first && p.row->index < first + count;
    };
    const bool topGone = gone(top), bottomGone = gone(bottom);
    if (topGone && bottomGone)
        return false;
    // With rows 5 to 7 removed, an area from 6 to 10 takes row 8 as its top and keeps row 10 as
    // its bottom; after renumbering that is 5 to 7.
    if (topGone)
        top = RowPos{sheet.rowAt(first + count), 0};
    if (bottomGone) {
        if (first == 0)
            return false;
        bottom = RowPos{sheet.rowAt(first - 1), 0};
    }
    return true;
}

} // namespace

Sheet::Sheet()
{
    m_context.rowAt = [this](int index) { return rowAt(index); };
    m_context.isFirstSheet = [](uint16_t) { return false; };
}

void Sheet::setFirstSheetTest(std::function<bool(uint16_t)> isFirstSheet)
{
    m_context.isFirstSheet = std::move(isFirstSheet);
}

// Fills the gap with empty rows, so position and index stay equal. The pointer survives later
// growth because the vector holds only the owners. The index must not be negative.
Row *Sheet::rowAt(int index)
{
    while (int(m_rows.size()) <= index) {
        auto row = std::make_unique<Row>();
        row->index = int(m_rows.size());
        m_rows.push_back(std::move(row));
    }
    return m_rows[size_t(index)].get();
}

int Sheet::usedRows() const
{
    return m_lastUsed ? m_lastUsed->index + 1 : 0;
}

const SheetCell *Sheet::cell(int row, int col) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const auto &cells = m_rows[size_t(row)]->cells;
    const auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const SheetCell &c, int v) { return c.col < v; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

SheetCell &Sheet::cellAt(int row, int col, uint16_t xf)
{
    Row *r = rowAt(row);
    auto &cells = r->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const SheetCell &c, int v) { return c.col < v; });
    if (it == cells.end() || it->col != col) {
        SheetCell blank;
        blank.col = uint16_t(col);
        blank.xf = xf;
        it = cells.insert(it, std::move(blank));
        noteCells(r);
    }
    return *it;
}

void Sheet::putCell(int row, SheetCell cell)
{
    const int col = cell.col;
    cellAt(row, col) = std::move(cell);
}

// Only ever widens the used area, so after a deletion findLastUsed() has to start over.
void Sheet::noteCells(Row *row)
{
    if (row->cells.empty())
        return;
    if (!m_lastUsed || row->index > m_lastUsed->index)
        m_lastUsed = row;
    m_usedColumns = std::max(m_usedColumns, row->cells.back().col + 1);
}

void Sheet::findLastUsed()
{
    m_lastUsed = nullptr;
    m_usedColumns = 0;
    for (const auto &row : m_rows)
        noteCells(row.get());
}

void Sheet::insertRowCopies(int first, int last, int dest, int count)
{
    const int height = last - first + 1;
    if (count <= 0 || height <= 0)
        return;
    const qint64 total = qint64(height) * count;
    // With 100 used rows and 6 new ones going in at row 50, the copies end at 55 but the last used
    // row moves to 99 + 6 = 105, which is the number that counts.
    const qint64 lastAfter =
        std::max<qint64>(dest + total - 1, usedRows() > dest ? usedRows() - 1 + total : 0);
    if (lastAfter > lastSheetRow)
        throw WorkbookError(
            QStringLiteral("Registrul ar depasi %1 de randuri").arg(lastSheetRow + 1));
    // Creates missing source rows and makes sure dest is no further than the end of the vector, as
    // the insert needs.
    rowAt(std::max(last, dest - 1));

    std::vector<Row *> sources;
    for (int i = first; i <= last; ++i)
        sources.push_back(m_rows[size_t(i)].get());
    std::vector<std::unique_ptr<Row>> copies;
    copies.reserve(size_t(total));
    for (int k = 0; k < count; ++k)
        for (Row *source : sources) {
            auto row = std::make_unique<Row>();
            row->record = source->record;
            row->cells = source->cells;
            copies.push_back(std::move(row));
        }
    m_rows.insert(m_rows.begin() + dest, std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
    // Has to precede the copiedBy() calls below, whose delta is taken from the new numbers.
    for (size_t i = size_t(dest); i < m_rows.size(); ++i)
        m_rows[i]->index = int(i);

    std::unordered_map<const Row *, int> sourceOffset;
    for (int j = 0; j < height; ++j)
        sourceOffset.emplace(sources[size_t(j)], j);
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < height; ++j) {
            Row *copy = m_rows[size_t(dest + k * height + j)].get();
            const Row *source = sources[size_t(j)];
            // Measured from the source's old row: when rows 4 and 5 are copied twice to row 6, the
            // second copy of row 4 lands on 8, so delta is 4.
            const int delta = copy->index - (first + j);
            for (SheetCell &cell : copy->cells)
                if (cell.formula)
                    cell.formula->formula = cell.formula->formula.copiedBy(delta, dest + int(total),
                                                                           int(total), m_context);
            for (const Merge &merge : source->merges) {
                const auto bottom = sourceOffset.find(merge.last.row);
                if (bottom == sourceOffset.end())
                    continue;
                copy->merges.push_back(
                    Merge{RowPos{m_rows[size_t(dest + k * height + bottom->second)].get(), 0},
                          merge.firstCol, merge.lastCol});
            }
            noteCells(copy);
        }
    m_rowsMoved = true;
}

void Sheet::deleteRows(int first, int count, const std::vector<Formula *> &names)
{
    if (count <= 0 || first >= int(m_rows.size()))
        return;
    count = std::min(count, int(m_rows.size()) - first);
    rowAt(first + count); // the row that takes the place of the first one removed

    // Done while the rows still exist under their old numbers, which the shrinking depends on.
    for (const auto &row : m_rows)
        for (SheetCell &cell : row->cells)
            if (cell.formula)
                cell.formula->formula.dropRows(first, count, m_context);
    for (Formula *name : names)
        name->dropRows(first, count, m_context);

    // Merges hang on their top row, which may itself be deleted, so they are all collected first
    // and then hung on whatever row has become the top.
    std::vector<std::pair<RowPos, Merge>> merges;
    for (const auto &row : m_rows) {
        for (const Merge &merge : row->merges)
            merges.emplace_back(RowPos{row.get(), 0}, merge);
        row->merges.clear();
    }
    for (auto &[top, merge] : merges) {
        if (!shrinkRange(top, merge.last, first, count, *this))
            continue;
        // A one-column merge over rows 3 and 4 that loses row 4 is a single cell and is dropped.
        if (top.row == merge.last.row && merge.firstCol == merge.lastCol)
            continue;
        top.row->merges.push_back(merge);
    }

    for (SuffixItem &item : suffix) {
        if (item.kind == SuffixItem::Kind::Plain || item.kind == SuffixItem::Kind::Merges)
            continue;
        std::erase_if(item.ranges, [&](RangeRef &range) {
            return !shrinkRange(range.first, range.last, first, count, *this);
        });
    }
    // A conditional format or hyperlink with no range left goes as a whole, followers included.
    std::erase_if(suffix, [](const SuffixItem &item) {
        return item.kind != SuffixItem::Kind::Plain && item.kind != SuffixItem::Kind::Merges &&
               item.ranges.empty();
    });

    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    for (size_t i = size_t(first); i < m_rows.size(); ++i)
        m_rows[i]->index = int(i);
    // m_lastUsed may point to a row just freed, so it must not be read before this reset.
    findLastUsed();
    m_rowsMoved = true;
}

} // namespace xls
