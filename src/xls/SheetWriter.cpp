/*
 * Writes a Sheet as the records of a BIFF worksheet substream: the prefix, then the rows with
 * their cells in blocks of up to 32 rows, then the suffix. Empty Index and Dimensions records in
 * the prefix are placeholders computed from the rows. The Index is reserved at its final size and
 * filled in last, because it holds the position of each block's DbCell record. Rows must come in
 * ascending order and cells in column order, since bounds and blocks are taken from neighbours and
 * ends.
 */
#include "xls/SheetWriter.h"

#include "xls/ByteWriter.h"
#include "xls/SharedStrings.h"
#include "xls/Sheet.h"

#include <algorithm>

namespace xls {
namespace {

constexpr int rowsPerBlock = 32;
// A 4-byte record header and the 16 bytes that rowRecord returns; writeSheet's DbCell offsets
// depend on this sum.
constexpr int rowRecordSize = 20;
// A full record takes 2 + 1026 * 8 = 8210 bytes, within BIFF8's limit of 8224 bytes of data per
// record.
constexpr int mergesPerRecord = 1026;
constexpr uint16_t alwaysCalc = 0x0001, sharedFlag = 0x0008;

void cellHeader(ByteWriter &w, int row, const SheetCell &cell)
{
    w.u16(unsigned(row));
    w.u16(cell.col);
    w.u16(cell.xf);
}

void writeCell(QByteArray &out, int row, const SheetCell &cell, SharedStrings &strings, bool recalc)
{
    ByteWriter w;
    cellHeader(w, row, cell);
    switch (cell.type) {
    case SheetCell::Type::Blank:
        appendRecord(out, rt::Blank, w.data());
        break;
    case SheetCell::Type::Number:
        w.f64(cell.number);
        appendRecord(out, rt::Number, w.data());
        break;
    case SheetCell::Type::Text:
        w.u32(strings.add(cell.text));
        appendRecord(out, rt::LabelSst, w.data());
        break;
    case SheetCell::Type::Boolean:
    case SheetCell::Type::Error:
        w.u8(cell.code);
        // Booleans and error codes share one record type, so this byte tells a reader which of
        // them the code is.
        w.u8(cell.type == SheetCell::Type::Error ? 1 : 0);
        appendRecord(out, rt::BoolErr, w.data());
        break;
    case SheetCell::Type::Formula: {
        const FormulaCell &f = *cell.formula;
        w.bytes(f.result);
        // The cell carries its own tokens, so the shared bit is dropped. After rows have moved,
        // the stored result may be stale and the cell is marked for calculation: flags 0x0008
        // become 0x0001.
        w.u16(unsigned((f.flags & ~sharedFlag) | (recalc ? alwaysCalc : 0)));
        w.bytes(f.chn);
        const QByteArray tokens = f.formula.tokens();
        // The length counts the tokens alone; the extra data follows them uncounted.
        w.u16(unsigned(tokens.size()));
        w.bytes(tokens);
        w.bytes(f.formula.extra());
        appendRecord(out, rt::Formula, w.data());
        // A text result doesn't fit in the 8 result bytes, so it follows the formula in a String
        // record of its own.
        if (f.text) {
            ByteWriter s;
            const bool wide = ByteWriter::needsWide(*f.text);
            s.u16(unsigned(f.text->size()));
            s.u8(wide ? 1 : 0);
            s.chars(*f.text, wide);
            appendRecord(out, rt::String, s.data());
        }
        break;
    }
    }
    for (const Record &r : cell.trailing)
        appendRecord(out, r.type, r.data);
}

// Builds the 16-byte body. A row read with a full record keeps its bytes from 6 on, while index
// and column bounds are recomputed because the row or its cells may have changed. The second bound
// is one past the last cell: cells in columns 2 to 5 give 2 and 6, and an empty row gives 0 and 0.
QByteArray rowRecord(const Row &row)
{
    ByteWriter w;
    w.u16(unsigned(row.index));
    w.u16(row.cells.empty() ? 0 : row.cells.front().col);
    w.u16(row.cells.empty() ? 0 : row.cells.back().col + 1u);
    if (row.record.size() == 16) {
        w.bytes(row.record.mid(6));
    } else {
        w.u16(0x00FF); // default height
        w.u32(0);
        w.u16(0x0100);
        w.u16(0x000F);
    }
    return w.take();
}

void writeRange(ByteWriter &w, int top, int bottom, int firstCol, int lastCol)
{
    w.u16(unsigned(top));
    w.u16(unsigned(bottom));
    w.u16(unsigned(firstCol));
    w.u16(unsigned(lastCol));
}

bool onSheet(const RangeRef &r)
{
    return r.last.index() <= lastSheetRow;
}

void writeMerges(QByteArray &out, const Sheet &sheet)
{
    // Each merge is stored with its top row, so that row's present index is the start of the
    // range. Merges reaching past the last sheet row are left out.
    std::vector<RangeRef> merges;
    for (const auto &row : sheet.rows())
        for (const Merge &m : row->merges)
            if (m.last.index() <= lastSheetRow)
                merges.push_back(RangeRef{RowPos{row.get(), 0}, m.last, m.firstCol, m.lastCol});
    // 2000 merges become records of 1026 and 974; without merges no record is written.
    for (size_t at = 0; at < merges.size(); at += mergesPerRecord) {
        const size_t count = std::min<size_t>(mergesPerRecord, merges.size() - at);
        ByteWriter w;
        w.u16(unsigned(count));
        for (size_t i = at; i < at + count; ++i)
            writeRange(w, merges[i].first.index(), merges[i].last.index(), merges[i].firstCol,
                       merges[i].lastCol);
        appendRecord(out, rt::MergedCells, w.data());
    }
}

void writeSuffixItem(QByteArray &out, const SuffixItem &item, const Sheet &sheet)
{
    switch (item.kind) {
    case SuffixItem::Kind::Plain:
        appendRecord(out, item.record.type, item.record.data);
        return;
    case SuffixItem::Kind::Merges:
        writeMerges(out, sheet);
        return;
    case SuffixItem::Kind::CondFmt: {
        std::vector<RangeRef> ranges;
        std::copy_if(item.ranges.begin(), item.ranges.end(), std::back_inserter(ranges), onSheet);
        // With no range left, the rules in the followers must go too, as they belong to this
        // header.
        if (ranges.empty())
            return;
        // The start values are reversed so that the first range replaces them all. Rows 2-5 in
        // column 1 and row 9 in columns 3-4 give the enclosing range of rows 2-9, columns 1-4.
        int top = lastSheetRow, bottom = 0, left = 255, right = 0;
        for (const RangeRef &r : ranges) {
            top = std::min(top, r.first.index());
            bottom = std::max(bottom, r.last.index());
            left = std::min<int>(left, r.firstCol);
            right = std::max<int>(right, r.lastCol);
        }
        ByteWriter w;
        w.bytes(item.record.data.left(4));
        writeRange(w, top, bottom, left, right);
        w.u16(unsigned(ranges.size()));
        for (const RangeRef &r : ranges)
            writeRange(w, r.first.index(), r.last.index(), r.firstCol, r.lastCol);
        appendRecord(out, item.record.type, w.data());
        for (const Record &rule : item.followers)
            appendRecord(out, rule.type, rule.data);
        return;
    }
    case SuffixItem::Kind::Hlink:
    case SuffixItem::Kind::HlinkTooltip: {
        const RangeRef &r = item.ranges.front();
        if (!onSheet(r))
            return;
        // The 8-byte range starts the Hlink record but follows two bytes in the tooltip record;
        // the bytes on both sides of it are kept.
        const int at = item.kind == SuffixItem::Kind::Hlink ? 0 : 2;
        ByteWriter w;
        w.bytes(item.record.data.left(at));
        writeRange(w, r.first.index(), r.last.index(), r.firstCol, r.lastCol);
        w.bytes(item.record.data.mid(at + 8));
        appendRecord(out, item.record.type, w.data());
        return;
    }
    }
}

} // namespace

// Counts text cells, not distinct texts: one text in three cells counts three times.
uint32_t registerTexts(const Sheet &sheet, SharedStrings &strings)
{
    uint32_t references = 0;
    for (const auto &row : sheet.rows())
        for (const SheetCell &cell : row->cells)
            if (cell.type == SheetCell::Type::Text) {
                strings.add(cell.text);
                ++references;
            }
    return references;
}

QByteArray writeSheet(const Sheet &sheet, SharedStrings &strings, uint32_t base)
{
    std::vector<const Row *> rows;
    int firstUsed = -1, lastUsed = -1, firstCol = 256, lastCol = -1;
    for (const auto &row : sheet.rows()) {
        // Rows pushed past the end of the sheet are dropped here, as are rows with neither a
        // record nor cells.
        if (row->index > lastSheetRow || (row->record.isEmpty() && row->cells.empty()))
            continue;
        rows.push_back(row.get());
        if (!row->cells.empty()) {
            if (firstUsed < 0)
                firstUsed = row->index;
            lastUsed = row->index;
            firstCol = std::min<int>(firstCol, row->cells.front().col);
            lastCol = std::max<int>(lastCol, row->cells.back().col);
        }
    }
    // Must agree with the grouping loop below, which writes one DbCell per block, because the
    // Index is sized from it. Rows 0, 31, 32 and 100 fall into blocks 0, 0, 1 and 3: three blocks,
    // so 16 + 12 = 28 bytes.
    size_t blockCount = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i]->index / rowsPerBlock != rows[i - 1]->index / rowsPerBlock)
            ++blockCount;

    QByteArray out;
    qsizetype indexAt = -1;
    uint32_t defColWidthAt = 0;
    for (const Record &r : sheet.prefix) {
        if (r.type == rt::Index && r.data.isEmpty()) {
            indexAt = out.size();
            appendRecord(out, rt::Index, QByteArray(qsizetype(16 + 4 * blockCount), '\0'));
        } else if (r.type == rt::Dimensions && r.data.isEmpty()) {
            ByteWriter w;
            w.u32(firstUsed < 0 ? 0 : uint32_t(firstUsed));
            w.u32(firstUsed < 0 ? 0 : uint32_t(lastUsed + 1));
            w.u16(firstUsed < 0 ? 0 : unsigned(firstCol));
            w.u16(firstUsed < 0 ? 0 : unsigned(lastCol + 1));
            w.u16(0);
            appendRecord(out, rt::Dimensions, w.data());
        } else {
            if (r.type == rt::DefColWidth)
                defColWidthAt = base + uint32_t(out.size());
            appendRecord(out, r.type, r.data);
        }
    }

    const bool recalc = sheet.rowsMoved();
    std::vector<uint32_t> dbCells;
    for (size_t begin = 0; begin < rows.size();) {
        size_t end = begin + 1;
        while (end < rows.size() &&
               rows[end]->index / rowsPerBlock == rows[begin]->index / rowsPerBlock)
            ++end;
        const qsizetype firstRowAt = out.size();
        for (size_t i = begin; i < end; ++i)
            appendRecord(out, rt::Row, rowRecord(*rows[i]));
        std::vector<qsizetype> cellsAt;
        for (size_t i = begin; i < end; ++i) {
            cellsAt.push_back(out.size());
            for (const SheetCell &cell : rows[i]->cells)
                writeCell(out, rows[i]->index, cell, strings, recalc);
        }
        const qsizetype dbCellAt = out.size();
        ByteWriter db;
        db.u32(uint32_t(dbCellAt - firstRowAt));
        for (size_t i = 0; i < cellsAt.size(); ++i) {
            // The first offset runs from the second Row record's place to the first row's cells,
            // later ones from the previous row's cells. Two rows, the first with one 10-byte Blank
            // record, put cells at 40 and 50, giving 20 and 10.
            const qsizetype from = i == 0 ? firstRowAt + rowRecordSize : cellsAt[i - 1];
            db.u16(unsigned(std::min<qsizetype>(cellsAt[i] - from, 0xFFFF)));
        }
        appendRecord(out, rt::DbCell, db.data());
        dbCells.push_back(base + uint32_t(dbCellAt));
        begin = end;
    }

    for (const SuffixItem &item : sheet.suffix)
        writeSuffixItem(out, item, sheet);

    if (indexAt >= 0) {
        ByteWriter index;
        index.u32(0);
        index.u32(rows.empty() ? 0 : uint32_t(rows.front()->index));
        index.u32(rows.empty() ? 0 : uint32_t(rows.back()->index + 1));
        index.u32(defColWidthAt);
        for (uint32_t at : dbCells)
            index.u32(at);
        // Skips the record header and overwrites exactly the reserved bytes, so no position
        // already recorded shifts.
        out.replace(indexAt + 4, index.size(), index.data());
    }
    return out;
}

} // namespace xls
