/*
 * Collects texts, numbers, styles, merges and sizes in memory and turns them into an Excel 97-2003
 * workbook on demand. The setters check positions and ids and note the values; no record is
 * written until build(). There stream() writes the globals and an empty sheet as bytes, the
 * ordinary reader parses them, and cells, row heights and merges are then placed in the parsed
 * sheet model. Fonts have to be added before the styles that use them, and styles before the
 * cells, because ids are positions in the vectors.
 */
#include "xls/WorkbookBuilder.h"

#include "xls/ByteWriter.h"
#include "xls/WorkbookData.h"

#include <cmath>
#include <stdexcept>

namespace xls {
namespace {

constexpr int styleXfs = 15;  // the built-in cell styles every workbook starts with
constexpr int defaultXf = 15; // the default cell format after them
constexpr int firstCustomFormat = 164;
constexpr int defaultFonts = 4; // font index 4 does not exist in the format: ours start at 5
constexpr uint16_t bofVersion = 0x0600, unicodeCodePage = 1200;

// Takes positions counted from 1. lastSheetRow counts from 0, hence the + 1. Setters call this
// before they store anything, so a refused position leaves the builder unchanged.
void check(int row, int col)
{
    if (row < 1 || row > lastSheetRow + 1 || col < 1 || col > 256)
        throw std::out_of_range("cell outside the sheet");
}

QByteArray bof(uint16_t kind)
{
    ByteWriter w;
    w.u16(bofVersion);
    w.u16(kind);
    w.u16(0x0DBB);
    w.u16(0x07CC);
    w.u32(0);
    w.u32(0x06);
    return w.take();
}

QByteArray u16Record(unsigned v)
{
    ByteWriter w;
    w.u16(v);
    return w.take();
}

QByteArray fontRecord(const Font &font)
{
    ByteWriter w;
    // Heights are stored in twentieths of a point, so 10 points become 200.
    w.u16(unsigned(std::lround(font.points * 20)));
    w.u16((font.bold ? 0x0001 : 0) | (font.italic ? 0x0002 : 0)); // older readers' bold flag too
    w.u16(0x7FFF);                                                // automatic colour
    w.u16(font.bold ? 700 : 400);
    w.u16(0);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    const bool wide = ByteWriter::needsWide(font.name);
    // The length counts characters, not bytes; the flag after it tells whether each takes one byte
    // or two.
    w.u8(unsigned(font.name.size()));
    w.u8(wide ? 1 : 0);
    w.chars(font.name, wide);
    return w.take();
}

// `borders` holds one line style per side in four bits each, so 0x1111 draws a thin line on all
// four sides. With 0 the colour fields below stay 0 as well.
QByteArray xfRecord(int font, int format, unsigned flags, unsigned alignment, unsigned borders,
                    unsigned used)
{
    constexpr unsigned black = 8, automaticFore = 0x40, automaticBack = 0x41;
    ByteWriter w;
    w.u16(unsigned(font));
    w.u16(unsigned(format));
    w.u16(flags);
    w.u8(alignment);
    w.u8(0);
    w.u8(0);
    w.u8(used);
    w.u16(borders);
    // Two 7-bit colour indexes share a field: left and right here, top and bottom in the next one.
    // Black on both gives 8 + 8 * 128 = 1032.
    w.u16(borders ? black | (black << 7) : 0);
    w.u32(borders ? black | (black << 7) : 0);
    w.u16(automaticFore | (automaticBack << 7));
    return w.take();
}

} // namespace

// Entry 0 of both lists is the default, so added fonts and styles get ids from 1 and stream() can
// rely on m_fonts.front().
WorkbookBuilder::WorkbookBuilder(const QString &sheetName) : m_sheetName(sheetName)
{
    m_fonts.push_back(Font{});
    m_styles.push_back(CellStyle{});
}

int WorkbookBuilder::addFont(const Font &font)
{
    m_fonts.push_back(font);
    return int(m_fonts.size() - 1);
}

// The font id is checked here because stream() turns it into a font index without looking again.
int WorkbookBuilder::addStyle(const CellStyle &style)
{
    if (style.font < 0 || style.font >= int(m_fonts.size()))
        throw std::out_of_range("unknown font");
    m_styles.push_back(style);
    return int(m_styles.size() - 1);
}

// setStyle() goes first: it throws on a bad position or style before the map gets an entry.
// Leaving out `style` puts the cell back on style 0, even if it was formatted earlier.
void WorkbookBuilder::setText(int row, int col, const QString &text, int style)
{
    setStyle(row, col, style);
    Value &v = m_cells[{row, col}];
    v.kind = Value::Kind::Text;
    v.text = text;
}

// `kind` decides what build() writes, so a text left from an earlier setText() on the same cell is
// ignored.
void WorkbookBuilder::setNumber(int row, int col, double value, int style)
{
    setStyle(row, col, style);
    Value &v = m_cells[{row, col}];
    v.kind = Value::Kind::Number;
    v.number = value;
}

void WorkbookBuilder::setStyle(int row, int col, int style)
{
    check(row, col);
    if (style < 0 || style >= int(m_styles.size()))
        throw std::out_of_range("unknown style");
    // Creates a blank entry for a new cell; a cell already filled keeps its content and changes
    // just its format.
    m_cells[{row, col}].style = style;
}

// Both corners belong to the range, so a single cell passes the order check.
void WorkbookBuilder::merge(int firstRow, int firstCol, int lastRow, int lastCol)
{
    check(firstRow, firstCol);
    check(lastRow, lastCol);
    if (lastRow < firstRow || lastCol < firstCol)
        throw std::out_of_range("empty merged range");
    m_merges.push_back({{firstRow, firstCol}, {lastRow, lastCol}});
}

void WorkbookBuilder::setColumnWidth(int col, double characters)
{
    // Row 1 is valid, so this tests the column alone; setRowHeight() does the same with column 1.
    check(1, col);
    m_widths[col] = characters;
}

void WorkbookBuilder::setRowHeight(int row, double points)
{
    check(row, 1);
    m_heights[row] = points;
}

// The records Excel 97-2003 expects of a workbook, with our fonts, formats and styles; the
// cells go in through the sheet model afterwards, like edits of a file read.
QByteArray WorkbookBuilder::stream() const
{
    QByteArray out;
    appendRecord(out, rt::Bof, bof(0x0005));
    appendRecord(out, 0x00E1, u16Record(unicodeCodePage)); // interface header
    appendRecord(out, 0x00C1, u16Record(0));               // menu additions
    appendRecord(out, 0x00E2, {});                         // interface end
    appendRecord(out, rt::CodePage, u16Record(unicodeCodePage));
    {
        ByteWriter w;
        for (unsigned v : {0x0000u, 0x0000u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 600u})
            w.u16(v);
        appendRecord(out, rt::Window1, w.data());
    }
    appendRecord(out, rt::DateMode, u16Record(0));
    appendRecord(out, 0x000E, u16Record(1)); // precision as displayed: off
    // The default font fills indexes 0 to 3. The added ones follow directly, and the reader counts
    // them from 5 because index 4 is skipped.
    for (int i = 0; i < defaultFonts; ++i)
        appendRecord(out, rt::Font, fontRecord(m_fonts.front()));
    for (size_t f = 1; f < m_fonts.size(); ++f)
        appendRecord(out, rt::Font, fontRecord(m_fonts[f]));

    // Holds the number format index of each style, in the order of m_styles. Two styles with
    // custom formats get 164 and 165, even when their format texts are equal.
    std::vector<int> formats;
    int nextFormat = firstCustomFormat;
    for (const CellStyle &style : m_styles) {
        if (style.customFormat.isEmpty()) {
            formats.push_back(style.numberFormat);
            continue;
        }
        ByteWriter w;
        w.u16(unsigned(nextFormat));
        const bool wide = ByteWriter::needsWide(style.customFormat);
        w.u16(unsigned(style.customFormat.size()));
        w.u8(wide ? 1 : 0);
        w.chars(style.customFormat, wide);
        appendRecord(out, rt::Format, w.data());
        formats.push_back(nextFormat++);
    }

    constexpr unsigned styleFlags = 0xFFF5, cellFlags = 0x0001, bottom = 0x20;
    // These take XF indexes 0 to 14, so style 0 lands on 15 and style s on 15 + s. build()
    // computes cell formats from that, so the number and order of XF records must not change.
    for (int i = 0; i < styleXfs; ++i)
        appendRecord(out, rt::Xf, xfRecord(0, 0, styleFlags, bottom, 0, i == 0 ? 0 : 0xF4));
    for (size_t s = 0; s < m_styles.size(); ++s) {
        const CellStyle &style = m_styles[s];
        // Font 0 stays at index 0; font 1 becomes 5 and font 2 becomes 6, stepping over the
        // missing index 4.
        const int font = style.font == 0 ? 0 : defaultFonts + style.font;
        // Horizontal alignment sits in the low three bits, wrapping in bit 3 and vertical
        // alignment from bit 4. Horizontal 2 with wrap and vertical 1 gives 2 + 8 + 16 = 26.
        const unsigned alignment =
            unsigned(style.horizontal) | (style.wrap ? 0x08 : 0) | (unsigned(style.vertical) << 4);
        appendRecord(out, rt::Xf,
                     xfRecord(font, formats[s], cellFlags, alignment, style.border ? 0x1111 : 0,
                              s == 0 ? 0 : 0xFC));
    }
    {
        ByteWriter w;
        w.u16(0x8000); // built-in style on the first style format
        w.u8(0);       // Normal
        w.u8(0xFF);
        appendRecord(out, rt::Style, w.data());
    }
    // Remembers where the BOUNDSHEET record starts, so that its offset field can be filled in at
    // the end.
    const qsizetype boundSheetAt = out.size();
    {
        ByteWriter w;
        w.u32(0); // the sheet's offset, known once the globals are complete
        w.u8(0);
        w.u8(0);
        const bool wide = ByteWriter::needsWide(m_sheetName);
        w.u8(unsigned(m_sheetName.size()));
        w.u8(wide ? 1 : 0);
        w.chars(m_sheetName, wide);
        appendRecord(out, rt::BoundSheet, w.data());
    }
    {
        ByteWriter w;
        w.u32(0);
        w.u32(0);
        appendRecord(out, rt::Sst, w.data());
    }
    appendRecord(out, rt::Eof, {});

    QByteArray sheet;
    appendRecord(sheet, rt::Bof, bof(0x0010));
    appendRecord(sheet, rt::Index, QByteArray(16, '\0'));
    appendRecord(sheet, 0x000D, u16Record(1)); // automatic calculation
    appendRecord(sheet, rt::CalcCount, u16Record(100));
    appendRecord(sheet, 0x000F, u16Record(1)); // A1 references
    appendRecord(sheet, 0x005F, u16Record(1)); // recalculate before saving
    appendRecord(sheet, 0x0082, u16Record(1)); // grid lines were set
    {
        ByteWriter w;
        w.u16(0);
        // 255 twentieths of a point, a row of 12.75 points.
        w.u16(0x00FF);
        appendRecord(sheet, rt::DefaultRowHeight, w.data());
    }
    // Sheet options; 0x0100 prints at the scale the page setup's fit asks for.
    appendRecord(sheet, 0x0081, u16Record(m_fitToPageWidth ? 0x05C1 : 0x04C1));
    if (m_fitToPageWidth) {
        ByteWriter w;
        w.u16(9);                        // A4
        w.u16(100);                      // scale, unused while fitting
        w.u16(1);                        // first page number
        w.u16(1);                        // one page wide
        w.u16(0);                        // as many pages tall as the rows need
        // The bit 0x0002 means portrait, so landscape leaves it clear.
        w.u16(m_landscape ? 0 : 0x0002); // paper, scale and orientation are valid
        w.u16(600);
        w.u16(600);
        w.f64(0.5); // header and footer margins, inches
        w.f64(0.5);
        w.u16(1);                              // copies
        appendRecord(sheet, 0x00A1, w.data()); // page setup
    }
    appendRecord(sheet, rt::DefColWidth, u16Record(8));
    // One record per column, first and last being the same; the map yields them in ascending
    // order. Widths are in 1/256 of a character, so 12.5 becomes 3200.
    for (const auto &[col, characters] : m_widths) {
        ByteWriter w;
        w.u16(unsigned(col - 1));
        w.u16(unsigned(col - 1));
        w.u16(unsigned(std::lround(characters * 256)));
        w.u16(defaultXf);
        w.u16(0x0002); // width set by the user
        w.u16(0);
        appendRecord(sheet, rt::ColInfo, w.data());
    }
    appendRecord(sheet, rt::Dimensions, QByteArray(14, '\0'));
    {
        ByteWriter w;
        // Grid, headers, zeros, selected, shown in page view; frozen panes without a split bar.
        w.u16(m_frozenRows > 0 ? 0x07BE : 0x06B6);
        for (int i = 0; i < 8; ++i)
            w.u16(i == 2 ? 0x40 : 0);
        appendRecord(sheet, rt::Window2, w.data());
    }
    if (m_frozenRows > 0) {
        ByteWriter w;
        w.u16(0);                      // no columns frozen
        // The same number serves twice because the second counts from 0: with 2 rows frozen, the
        // lower pane starts at index 2, which is row 3.
        w.u16(unsigned(m_frozenRows)); // rows above the split
        w.u16(unsigned(m_frozenRows)); // first row shown below it
        w.u16(0);
        w.u16(2);                              // the lower pane is active
        appendRecord(sheet, 0x0041, w.data()); // pane
    }
    appendRecord(sheet, rt::MergedCells, u16Record(0));
    appendRecord(sheet, rt::Eof, {});

    // The sheet follows the globals directly, so their length is its offset. The + 4 skips the
    // record's id and length; four bytes replace four, so the offset stays right.
    ByteWriter offset;
    offset.u32(uint32_t(out.size()));
    out.replace(boundSheetAt + 4, 4, offset.data());
    return out + sheet;
}

Workbook WorkbookBuilder::build() const
{
    auto data = std::make_unique<Workbook::Data>();
    data->readStream(stream());
    data->file.setRootClassId(QByteArray::fromHex("2008020000000000c000000000000046"));
    Sheet &sheet = data->sheet;
    // The map is ordered by row, then column. Positions turn to counting from 0 here, and a blank
    // entry passes on just its format.
    for (const auto &[at, value] : m_cells) {
        SheetCell &cell =
            sheet.cellAt(at.first - 1, at.second - 1, uint16_t(defaultXf + value.style));
        if (value.kind == Value::Kind::Text) {
            cell.type = SheetCell::Type::Text;
            cell.text.text = value.text;
        } else if (value.kind == Value::Kind::Number) {
            cell.type = SheetCell::Type::Number;
            cell.number = value.number;
        }
    }
    for (const auto &[row, points] : m_heights) {
        ByteWriter w;
        w.u16(unsigned(row - 1));
        w.u32(0);
        w.u16(unsigned(std::lround(points * 20)));
        w.u32(0);
        w.u16(0x0140); // height set by the user
        w.u16(defaultXf);
        sheet.rowAt(row - 1)->record = w.take();
    }
    // A merge is kept on its top row and refers to its bottom row. B2:D4 goes on row index 1, with
    // row index 3 as its end and columns 1 to 3.
    for (const auto &[top, bottom] : m_merges)
        sheet.rowAt(top.first - 1)
            ->merges.push_back(Merge{RowPos{sheet.rowAt(bottom.first - 1), 0},
                                     uint16_t(top.second - 1), uint16_t(bottom.second - 1)});
    return Workbook(std::move(data));
}

} // namespace xls
