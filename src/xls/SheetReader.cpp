/*
 * Sorts a worksheet's records into a Sheet: those before the cells go to the prefix, cell records
 * become cells of rows, and those after them go to the suffix. readSheet() first finds the bounds
 * of the cell block, then runs CellReader over it twice, once for shared formulas and once for the
 * cells, and lets readSuffix() take the rest. CellReader remembers the last cell it placed,
 * because cached texts and stray records belong to the cell before them, so record order matters.
 * Ranges and merges are tied to Row objects where possible and so follow later moves.
 */
#include "xls/SheetReader.h"

#include "xls/ByteReader.h"
#include "xls/Malformed.h"
#include "xls/SharedStrings.h"
#include "xls/Sheet.h"

#include <QHash>

#include <cstring>

namespace xls {
namespace {

constexpr int maxColumn = 255;

// Decides how far the cell block reaches in readSheet(); a record of another type inside the
// block, Index and Dimensions aside, goes to CellReader::attach().
bool isCellBlockRecord(uint16_t type)
{
    switch (type) {
    case rt::Formula:
    case rt::Blank:
    case rt::Number:
    case rt::Label:
    case rt::BoolErr:
    case rt::String:
    case rt::Row:
    case rt::Rk:
    case rt::MulRk:
    case rt::MulBlank:
    case rt::LabelSst:
    case rt::RString:
    case rt::DbCell:
    case rt::ShrFmla:
    case rt::Array:
    case rt::Table:
        return true;
    default:
        return false;
    }
}

// Bit 1 picks between an integer and the top of a double, and bit 0 asks for a division by 100:
// 0x134B is 4939, shifted right by 2 it gives 1234, and so 12.34.
double rkValue(uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        // The upper 30 bits are the top of a double whose other bits are zero: 0x3FF00000 becomes
        // 1.0.
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

struct SharedFormula
{
    int lastRow = 0, firstCol = 0, lastCol = 0;
    QByteArray tokens, extra;
};

// The last sheet row stays a plain number: rowAt() would otherwise create all 65536 rows for one
// reference, and a range down to the bottom keeps its end when rows are inserted.
RowPos anchorRow(Sheet &sheet, int row)
{
    return row == lastSheetRow ? RowPos{nullptr, row} : RowPos{sheet.rowAt(row), 0};
}

RangeRef readRange(ByteReader &in, Sheet &sheet)
{
    const int firstRow = in.u16(), lastRow = in.u16();
    RangeRef range;
    range.firstCol = in.u16();
    range.lastCol = in.u16();
    // Whole columns get two fixed ends, so row insertions and deletions leave them alone; a range
    // from row 0 to, say, row 9 is anchored at both ends.
    const bool wholeColumn = firstRow == 0 && lastRow == lastSheetRow;
    range.first = wholeColumn ? RowPos{nullptr, 0} : anchorRow(sheet, firstRow);
    range.last = anchorRow(sheet, lastRow);
    return range;
}

// collectShared() has to see the ShrFmla records before read() meets the formulas that point to
// them; a formula read too early would keep its pointer tokens.
class CellReader
{
public:
    CellReader(const SharedStrings &strings, Sheet &sheet) : m_strings(strings), m_sheet(sheet) {}

    void collectShared(const Record &r)
    {
        ByteReader in(r.data);
        const int firstRow = in.u16();
        SharedFormula shared;
        shared.lastRow = in.u16();
        const int firstCol = in.u8();
        shared.firstCol = firstCol;
        shared.lastCol = in.u8();
        in.skip(2);
        shared.tokens = in.bytes(in.u16());
        shared.extra = in.bytes(in.remaining());
        // Keyed by the top left cell of the range, which is the cell that the formulas' pointer
        // tokens name.
        m_shared.insert(key(firstRow, firstCol), shared);
    }

    void read(const Record &r)
    {
        ByteReader in(r.data);
        switch (r.type) {
        case rt::Row: {
            if (r.data.size() != 16)
                throw Malformed("ROW record of the wrong size");
            m_sheet.rowAt(in.u16())->record = r.data;
            return;
        }
        case rt::MulRk:
        case rt::MulBlank: {
            const int row = in.u16();
            int col = in.u16();
            const int width = r.type == rt::MulRk ? 6 : 2;
            // The 2 bytes taken off are the last column at the record's end: three RK cells leave
            // 3 * 6 + 2 = 20 bytes, and 18 / 6 = 3.
            const qsizetype count = (in.remaining() - 2) / width;
            if (count <= 0)
                throw Malformed("empty multiple-cell record");
            for (qsizetype i = 0; i < count; ++i, ++col) {
                SheetCell cell = start(col, in.u16());
                if (r.type == rt::MulRk) {
                    cell.type = SheetCell::Type::Number;
                    cell.number = rkValue(in.u32());
                }
                place(row, std::move(cell));
            }
            return;
        }
        case rt::String:
            readCachedText(in);
            return;
        case rt::ShrFmla:
        case rt::DbCell:
            return; // shared formulas were expanded into their cells; row blocks are rebuilt
        default:
            break;
        }
        const int row = in.u16();
        const int col = in.u16();
        SheetCell cell = start(col, in.u16());
        switch (r.type) {
        case rt::Blank:
            break;
        case rt::Number:
            cell.type = SheetCell::Type::Number;
            cell.number = in.f64();
            break;
        case rt::Rk:
            cell.type = SheetCell::Type::Number;
            cell.number = rkValue(in.u32());
            break;
        case rt::LabelSst:
            cell.type = SheetCell::Type::Text;
            cell.text = m_strings.at(in.u32());
            break;
        case rt::Label:
        case rt::RString: {
            cell.type = SheetCell::Type::Text;
            const qsizetype count = in.u16();
            const bool wide = in.u8() & 0x01;
            cell.text.text = in.chars(count, wide);
            if (r.type == rt::RString)
                cell.text.runs = in.bytes(qsizetype(in.u16()) * 4);
            break;
        }
        case rt::BoolErr:
            cell.code = in.u8();
            cell.type = in.u8() ? SheetCell::Type::Error : SheetCell::Type::Boolean;
            break;
        case rt::Formula:
            readFormula(in, row, col, cell);
            break;
        default: // array and table records, anything unexpected between cells
            attach(r);
            return;
        }
        place(row, std::move(cell));
    }

    // Until a cell has been placed the record joins the prefix; after that it travels with the
    // last cell, also when the cell's row is copied or deleted.
    void attach(const Record &r)
    {
        if (m_lastRow < 0)
            m_sheet.prefix.push_back(r);
        else
            m_sheet.cellAt(m_lastRow, m_lastCol).trailing.push_back(r);
    }

private:
    static qint64 key(int row, int col) { return (qint64(row) << 16) | col; }

    SheetCell start(int col, uint16_t xf)
    {
        if (col > maxColumn)
            throw Malformed("column outside the sheet");
        SheetCell cell;
        cell.col = uint16_t(col);
        cell.xf = xf;
        return cell;
    }

    void place(int row, SheetCell cell)
    {
        m_lastRow = row;
        m_lastCol = cell.col;
        m_sheet.putCell(row, std::move(cell));
    }

    void readFormula(ByteReader &in, int row, int col, SheetCell &cell)
    {
        auto formula = std::make_unique<FormulaCell>();
        formula->result = in.bytes(8);
        formula->flags = in.u16();
        formula->chn = in.bytes(4);
        QByteArray tokens = in.bytes(in.u16());
        QByteArray extra = in.bytes(in.remaining());
        // Five bytes starting with 0x01 are a pointer to a host cell: 01 04 00 02 00 names row 4,
        // column 2.
        if (tokens.size() == 5 && tokens[0] == 0x01) {
            ByteReader host(tokens, 1);
            const int hostRow = host.u16(), hostCol = host.u16();
            const auto shared = m_shared.constFind(key(hostRow, hostCol));
            if (shared != m_shared.constEnd() && row >= hostRow && row <= shared->lastRow &&
                col >= shared->firstCol && col <= shared->lastCol) {
                tokens = Formula::resolveShared(shared->tokens, row, col);
                extra = shared->extra;
                // The flag bit goes together with the swap, since the cell now has tokens of its
                // own.
                formula->flags &= ~0x0008;
            }
        }
        // Anchoring the references can make rowAt() create rows further down, which leaves the Row
        // pointers already handed out valid.
        formula->formula = Formula(std::move(tokens), std::move(extra), m_sheet.context());
        cell.type = SheetCell::Type::Formula;
        cell.formula = std::move(formula);
    }

    void readCachedText(ByteReader &in)
    {
        if (m_lastRow < 0)
            throw Malformed("STRING without a formula");
        SheetCell &cell = m_sheet.cellAt(m_lastRow, m_lastCol);
        if (!cell.formula)
            throw Malformed("STRING without a formula");
        const qsizetype count = in.u16();
        const bool wide = in.u8() & 0x01;
        // A text longer than one record goes on in CONTINUE records we do not join; the
        // cached result is only shown until the next calculation.
        cell.formula->text = in.chars(std::min(count, in.remaining() / (wide ? 2 : 1)), wide);
    }

    const SharedStrings &m_strings;
    Sheet &m_sheet;
    QHash<qint64, SharedFormula> m_shared;
    int m_lastRow = -1;
    int m_lastCol = 0;
};

void readSuffix(const std::vector<Record> &records, size_t from, Sheet &sheet)
{
    // Starts at 1 because the sheet's own BOF lies before `from`. At 2 or more the records belong
    // to an embedded substream and are carried without looking for ranges.
    int depth = 1;
    bool mergesPlaced = false;
    for (size_t i = from; i < records.size(); ++i) {
        const Record &r = records[i];
        SuffixItem item;
        item.record = r;
        if (r.type == rt::Bof)
            ++depth;
        else if (r.type == rt::Eof)
            --depth;
        if (depth == 1 && r.type != rt::Eof) {
            ByteReader in(r.data);
            switch (r.type) {
            case rt::MergedCells: {
                const int count = in.u16();
                for (int m = 0; m < count; ++m) {
                    const RangeRef range = readRange(in, sheet);
                    // A Merge needs a Row at both ends, so a range with a fixed end is left out,
                    // as is a reversed one.
                    if (!range.first.row || !range.last.row ||
                        range.last.row->index < range.first.row->index ||
                        range.lastCol < range.firstCol || range.lastCol > maxColumn)
                        continue;
                    range.first.row->merges.push_back(
                        Merge{range.last, range.firstCol, range.lastCol});
                }
                // The merges themselves now sit on their rows, so one item is enough to mark their
                // place among the records; further MergedCells records add none.
                if (mergesPlaced)
                    continue;
                mergesPlaced = true;
                item.kind = SuffixItem::Kind::Merges;
                break;
            }
            case rt::CondFmt: {
                in.skip(12);
                const int count = in.u16();
                for (int c = 0; c < count; ++c)
                    item.ranges.push_back(readRange(in, sheet));
                item.kind = SuffixItem::Kind::CondFmt;
                // Taken into the item, so the rules go along when the format loses its last range;
                // advancing i keeps them from being added twice.
                while (i + 1 < records.size() && records[i + 1].type == rt::Cf)
                    item.followers.push_back(records[++i]);
                break;
            }
            case rt::Hlink:
                item.ranges.push_back(readRange(in, sheet));
                item.kind = SuffixItem::Kind::Hlink;
                break;
            case rt::HlinkTooltip:
                in.skip(2);
                item.ranges.push_back(readRange(in, sheet));
                item.kind = SuffixItem::Kind::HlinkTooltip;
                break;
            default:
                break;
            }
        }
        sheet.suffix.push_back(std::move(item));
    }
}

} // namespace

void readSheet(const std::vector<Record> &records, const SharedStrings &strings, Sheet &sheet)
{
    // Where the cell block starts and ends, among the sheet's own (not embedded) records.
    size_t firstCell = records.size(), lastCell = 0, dimensions = records.size();
    // BOF raises the depth before the tests and EOF lowers it after them, so both count as part of
    // the substream they enclose.
    int depth = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const uint16_t type = records[i].type;
        if (type == rt::Bof)
            ++depth;
        if (depth == 1 && isCellBlockRecord(type)) {
            firstCell = std::min(firstCell, i);
            lastCell = i;
        }
        if (depth == 1 && type == rt::Dimensions && dimensions == records.size())
            dimensions = i;
        if (type == rt::Eof)
            --depth;
    }
    // Without cells the block is empty: with Dimensions at 9, firstCell is 10 and lastCell 9, so
    // the loops do nothing and the suffix starts at 10.
    if (firstCell == records.size()) {
        firstCell = dimensions < records.size() ? dimensions + 1 : records.size() - 1;
        lastCell = firstCell - 1;
    }

    bool indexPlaced = false, dimensionsPlaced = false;
    // The first record of each type leaves an empty one in its place, and repeats are dropped.
    const auto placeholder = [&](uint16_t type, bool &placed) {
        if (!placed)
            sheet.prefix.push_back(Record{type, {}});
        placed = true;
    };
    for (size_t i = 0; i < firstCell; ++i) {
        const Record &r = records[i];
        if (r.type == rt::Index)
            placeholder(rt::Index, indexPlaced);
        else if (r.type == rt::Dimensions)
            placeholder(rt::Dimensions, dimensionsPlaced);
        else
            sheet.prefix.push_back(r);
    }
    placeholder(rt::Dimensions, dimensionsPlaced);

    CellReader cells(strings, sheet);
    // A formula can stand before the ShrFmla record it depends on, so these are gathered in a pass
    // of their own.
    for (size_t i = firstCell; i <= lastCell && i < records.size(); ++i)
        if (records[i].type == rt::ShrFmla)
            cells.collectShared(records[i]);
    for (size_t i = firstCell; i <= lastCell && i < records.size(); ++i) {
        const Record &r = records[i];
        if (r.type == rt::Index || r.type == rt::Dimensions)
            continue;
        if (isCellBlockRecord(r.type))
            cells.read(r);
        else
            cells.attach(r);
    }
    readSuffix(records, lastCell + 1, sheet);
}

} // namespace xls
