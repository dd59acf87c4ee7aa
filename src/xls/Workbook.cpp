/*
 * Loads an .xls workbook from its compound file, gives access to the first sheet and writes the
 * whole back. readStream parses the globals and the first sheet and keeps other sheets as raw
 * bytes; writeStream lays them out again in their old order and corrects the file positions inside
 * the carried ones. The container stays in Data, and saving replaces the workbook stream in a copy
 * of it. Rows and columns count from 1 here and from 0 in Sheet, so each call shifts them.
 */
#include "xls/Workbook.h"

#include "xls/ByteReader.h"
#include "xls/ByteWriter.h"
#include "xls/Malformed.h"
#include "xls/SheetReader.h"
#include "xls/SheetWriter.h"
#include "xls/WorkbookData.h"

#include "files/Files.h"

#include <QFile>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace xls {
namespace {

constexpr uint16_t globalsKind = 0x0005, worksheetKind = 0x0010;
constexpr qsizetype smallestStream = 4096; // smaller workbook streams upset some readers
constexpr int maxRows = 65536, maxColumns = 256;

uint16_t substreamKind(const std::vector<Record> &records)
{
    ByteReader in(records.front().data);
    in.skip(2);
    return in.u16();
}

// Each record takes a 4-byte header besides its data, so this is the substream's length in the
// stream.
qsizetype substreamSize(const std::vector<Record> &records)
{
    qsizetype size = 0;
    for (const Record &r : records)
        size += 4 + r.data.size();
    return size;
}

// A carried sheet moved by `delta` bytes: its row index holds file positions.
QByteArray moved(QByteArray bytes, qint64 delta)
{
    if (delta == 0)
        return bytes;
    int depth = 0;
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        ByteReader head(bytes, at);
        const uint16_t type = head.u16();
        const qsizetype length = head.u16();
        if (type == rt::Bof)
            ++depth;
        else if (type == rt::Eof)
            --depth;
        // Only the sheet's own Index is adjusted; substreams nested in it, such as embedded
        // charts, are at depth 2 or more.
        if (depth == 1 && type == rt::Index && length >= 16) {
            ByteReader in(bytes, at + 4, at + 4 + length);
            ByteWriter out;
            out.bytes(in.bytes(12));
            const uint32_t defColWidth = in.u32();
            // Zero means there is no such record and must stay zero. Other positions shift: with a
            // delta of -200, 5000 becomes 4800.
            out.u32(defColWidth ? uint32_t(defColWidth + delta) : 0);
            while (in.remaining() >= 4)
                out.u32(uint32_t(in.u32() + delta));
            bytes.replace(at + 4, out.size(), out.data());
        }
        at += 4 + length;
    }
    return bytes;
}

void checkCell(int row, int col)
{
    if (row < 1 || row > maxRows || col < 1 || col > maxColumns)
        throw std::out_of_range("cell outside the sheet");
}

} // namespace

void Workbook::Data::readStream(const QByteArray &stream)
{
    std::vector<Record> globalRecords = readSubstream(stream, 0);
    if (substreamKind(globalRecords) != globalsKind)
        throw Malformed("workbook stream without globals");
    // Taken before the records are moved away in the next call.
    const qsizetype globalsEnd = substreamSize(globalRecords);
    globals.read(std::move(globalRecords));

    struct Place
    {
        size_t entry;
        uint32_t offset;
    };
    std::vector<Place> places;
    for (size_t s = 0; s < globals.sheets().size(); ++s)
        places.push_back(Place{s, globals.sheets()[s].offset});
    // In stream order, one running end is enough to detect overlaps. With globals of 3000 bytes, a
    // sheet at 2900 is refused; one at 3000 with 500 bytes makes 3500 the lowest start for the
    // next. Gaps are accepted.
    std::sort(places.begin(), places.end(),
              [](const Place &a, const Place &b) { return a.offset < b.offset; });
    qsizetype taken = globalsEnd;
    for (const Place &p : places) {
        if (p.offset < taken || p.offset >= stream.size())
            throw Malformed("sheet outside the workbook stream or overlapping another");
        std::vector<Record> records = readSubstream(stream, p.offset);
        const qsizetype size = substreamSize(records);
        taken = p.offset + size;
        if (p.entry == 0) {
            if (substreamKind(records) != worksheetKind)
                throw Malformed("first sheet is not a worksheet");
            sheetOffset = p.offset;
            // Set before readSheet, which needs it to recognise references to this sheet. The
            // lambda holds `this`, so a Data must stay at its address; Workbook moves only the
            // pointer to it.
            sheet.setFirstSheetTest([this](uint16_t i) { return globals.isFirstSheet(i); });
            readSheet(records, globals.strings(), sheet);
        } else {
            others.push_back(OtherSheet{p.entry, p.offset, stream.mid(p.offset, size)});
        }
    }
    // Comes last because the names are read against the context of the sheet filled above.
    globals.readNames(sheet.context());
}

QByteArray Workbook::Data::writeStream() const
{
    // A copy, so that saving leaves the loaded table unchanged. It must hold every text before
    // writtenSize measures the globals; writeSheet later looks up the same texts for their
    // indexes.
    SharedStrings strings = globals.strings();
    const uint32_t references = registerTexts(sheet, strings);
    struct Part
    {
        size_t entry;
        uint32_t offset;
        const OtherSheet *other;
    };
    std::vector<Part> parts{Part{0, sheetOffset, nullptr}};
    for (const OtherSheet &o : others)
        parts.push_back(Part{o.entry, o.offset, &o});
    std::sort(parts.begin(), parts.end(),
              [](const Part &a, const Part &b) { return a.offset < b.offset; });

    std::vector<uint32_t> offsets(globals.sheets().size(), 0);
    QByteArray sheets;
    // Sheet offsets stand in the globals, yet depend on their length, so the size is computed
    // first and the globals are written last. Both must agree, or every offset is wrong. With 3000
    // bytes of globals and a first sheet of 1200, the next sheet starts at 4200.
    const qsizetype globalsSize = globals.writtenSize(strings);
    for (const Part &p : parts) {
        const uint32_t at = uint32_t(globalsSize + sheets.size());
        offsets[p.entry] = at;
        sheets +=
            p.other ? moved(p.other->bytes, qint64(at) - p.offset) : writeSheet(sheet, strings, at);
    }
    QByteArray stream = globals.write(offsets, strings, references);
    stream += sheets;
    // Zeros after the last substream fill up the stream: 3000 bytes get 1096 more.
    if (stream.size() < smallestStream)
        stream.append(QByteArray(smallestStream - stream.size(), '\0'));
    return stream;
}

Workbook::Workbook(std::unique_ptr<Data> data) : d(std::move(data)) {}
// Defaulted here, where Data is a complete type, as its unique_ptr needs for deletion.
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError::invalidFile(path);
    return fromBytes(file.readAll(), path);
}

Workbook Workbook::fromBytes(const QByteArray &bytes, const QString &pathForMessages)
{
    auto data = std::make_unique<Data>();
    try {
        data->file = CompoundFile::fromBytes(bytes);
        const QByteArray *stream = data->file.rootStream(data->streamName);
        if (!stream)
            throw Malformed("no workbook stream");
        data->readStream(*stream);
    } catch (const Malformed &) {
        // Damaged content and a failed allocation while reading reach the caller as the same
        // error; other exceptions pass through.
        throw WorkbookError::invalidFile(pathForMessages);
    } catch (const std::bad_alloc &) {
        throw WorkbookError::invalidFile(pathForMessages);
    }
    return Workbook(std::move(data));
}

int Workbook::usedRows() const
{
    return d->sheet.usedRows();
}
int Workbook::usedColumns() const
{
    return d->sheet.usedColumns();
}

Cell Workbook::cell(int row, int col) const
{
    Cell out;
    const SheetCell *c = d->sheet.cell(row - 1, col - 1);
    // A missing cell gives a default Cell, as blanks and errors do below. The position isn't
    // checked with checkCell, unlike in the setters.
    if (!c)
        return out;
    switch (c->type) {
    case SheetCell::Type::Number:
        out.kind = Cell::Kind::Number;
        out.number = c->number;
        break;
    case SheetCell::Type::Text:
        out.kind = Cell::Kind::Text;
        out.text = c->text.text;
        break;
    case SheetCell::Type::Boolean:
        out.kind = Cell::Kind::Boolean;
        out.boolean = c->code != 0;
        break;
    case SheetCell::Type::Formula: {
        const FormulaCell &f = *c->formula;
        ByteReader in(f.result);
        const uint8_t tag = in.u8();
        in.skip(1);
        const uint8_t value = in.u8();
        in.skip(3);
        // The 8 result bytes are a double unless the last two are 0xFFFF; then the first byte is
        // the kind and the third the value. The number 1.0 ends in 0x3FF0 and is read as a double.
        // Kind 3 is an empty text, and an error, kind 2, leaves the default Cell.
        if (in.u16() != 0xFFFF) {
            out.kind = Cell::Kind::Number;
            out.number = ByteReader(f.result).f64();
        } else if (tag == 0 || tag == 3) {
            out.kind = Cell::Kind::Text;
            out.text = tag == 0 ? f.text.value_or(QString()) : QString();
        } else if (tag == 1) {
            out.kind = Cell::Kind::Boolean;
            out.boolean = value != 0;
        }
        break;
    }
    case SheetCell::Type::Blank:
    case SheetCell::Type::Error:
        break;
    }
    return out;
}

void Workbook::setText(int row, int col, const QString &text)
{
    checkCell(row, col);
    SheetCell &c = d->sheet.cellAt(row - 1, col - 1);
    c.type = SheetCell::Type::Text;
    c.text = RichText{text, {}, {}};
    // The old formula and the records that followed the cell must go, since writeCell would still
    // write the trailing ones after the new value. The cell's format index is kept.
    c.formula.reset();
    c.trailing.clear();
}

void Workbook::setNumber(int row, int col, double value)
{
    checkCell(row, col);
    SheetCell &c = d->sheet.cellAt(row - 1, col - 1);
    c.type = SheetCell::Type::Number;
    c.number = value;
    c.formula.reset();
    c.trailing.clear();
}

void Workbook::insertRowCopies(int first, int last, int dest, int count)
{
    // Checks the given rows only, not where the copies end; rows pushed past the sheet's end are
    // left out by writeSheet.
    if (first < 1 || last < first || last > maxRows || dest < 1 || dest > maxRows || count < 0)
        throw std::out_of_range("rows outside the sheet");
    d->sheet.insertRowCopies(first - 1, last - 1, dest - 1, count);
}

void Workbook::deleteRows(int first, int count)
{
    if (first < 1 || first > maxRows || count < 0)
        throw std::out_of_range("rows outside the sheet");
    // Names are kept in the globals, outside the sheet, so their formulas are handed over for the
    // deletion.
    d->sheet.deleteRows(first - 1, count, d->globals.nameFormulas());
}

QByteArray Workbook::toBytes() const
{
    CompoundFile file = d->file;
    file.setRootStream(d->streamName, d->writeStream());
    return file.toBytes();
}

void Workbook::save(const QString &path, files::Permissions permissions) const
{
    // The bytes are complete before replaceFile is entered, so a failure while building them
    // leaves the file at the path untouched.
    files::replaceFile(path, toBytes(), permissions);
}

} // namespace xls
