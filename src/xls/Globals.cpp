/*
 * Keeps the workbook's global records in file order and takes out only what has to change: the
 * string table, the sheet offsets and the formulas of defined names. read() must run first, since
 * readNames() walks the records it stored and isFirstSheet() answers from the book and tab lists
 * it filled. write() patches copies of the stored records, so it can run repeatedly with different
 * offsets.
 */
#include "xls/Globals.h"

#include "xls/ByteReader.h"
#include "xls/ByteWriter.h"
#include "xls/Malformed.h"

namespace xls {
namespace {

constexpr uint16_t supBookSelf = 0x0401;

} // namespace

void Globals::read(std::vector<Record> records)
{
    if (records.front().data.size() < 4 || ByteReader(records.front().data).u16() != 0x0600)
        throw Malformed("not a BIFF8 workbook");
    bool stringsRead = false;
    int supBooks = 0;
    for (size_t i = 0; i < records.size();) {
        Record &r = records[i];
        ByteReader in(r.data);
        switch (r.type) {
        case rt::FilePass:
            throw Malformed("encrypted workbook");
        case rt::Sst:
            if (stringsRead)
                throw Malformed("second string table");
            stringsRead = true;
            // The returned index is past the CONTINUE records, so they are not stored; the empty
            // record marks where write() puts the table.
            i = m_strings.read(records, i);
            m_records.push_back(Record{rt::Sst, {}});
            continue;
        case rt::ExtSst:
            ++i; // rebuilt after the string table
            continue;
        case rt::BoundSheet:
            // The index is the place this record takes in m_records a few lines down, which
            // differs from i once string records have been left out.
            m_sheets.push_back(SheetEntry{m_records.size(), in.u32()});
            break;
        case rt::SupBook:
            if (r.data.size() == 4 && (in.skip(2), in.u16() == supBookSelf))
                m_ownBook = supBooks;
            ++supBooks;
            break;
        case rt::ExternSheet: {
            // A list longer than one record goes on in a CONTINUE; the first sheet, which is
            // all we look for, is listed early.
            const qsizetype count = std::min<qsizetype>(in.u16(), in.remaining() / 6);
            for (qsizetype x = 0; x < count; ++x) {
                const uint16_t book = in.u16(), first = in.u16(), last = in.u16();
                // 0xFFFF marks a span of several tabs, which isFirstSheet() then never takes for
                // tab 0.
                m_externSheets.emplace_back(book, first == last ? first : 0xFFFF);
            }
            break;
        }
        default:
            break;
        }
        m_records.push_back(std::move(r));
        ++i;
    }
    if (m_sheets.empty())
        throw Malformed("workbook without sheets");
    if (!stringsRead) // a text written later needs a table; it goes before the EOF
        m_records.insert(m_records.end() - 1, Record{rt::Sst, {}});
}

bool Globals::isFirstSheet(uint16_t externSheetIndex) const
{
    if (externSheetIndex >= m_externSheets.size())
        return false;
    const auto &[book, tab] = m_externSheets[externSheetIndex];
    return m_ownBook >= 0 && book == m_ownBook && tab == 0;
}

void Globals::readNames(const RefContext &firstSheet)
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        // A name that goes on in a CONTINUE is not parsed, so write() emits it as it came.
        if (r.type != rt::Name ||
            (i + 1 < m_records.size() && m_records[i + 1].type == rt::Continue))
            continue;
        ByteReader in(r.data);
        in.skip(3);
        const int nameLength = in.u8();
        const int tokens = in.u16();
        in.skip(8);
        const bool wide = in.u8() & 0x01;
        in.skip(nameLength * (wide ? 2 : 1));
        Name name{i, int(in.pos()), tokens, {}};
        if (tokens > in.remaining())
            continue;
        // Only the token bytes go to the formula; whatever follows them stays in the record, where
        // write() swaps just that span.
        name.formula = Formula(in.bytes(tokens), {}, firstSheet);
        m_names.push_back(std::move(name));
    }
}

// The pointers lead into m_names and last only until readNames() adds to it.
std::vector<Formula *> Globals::nameFormulas()
{
    std::vector<Formula *> out;
    for (Name &n : m_names)
        out.push_back(&n.formula);
    return out;
}

QByteArray Globals::write(const std::vector<uint32_t> &sheetOffsets, const SharedStrings &strings,
                          uint32_t stringReferences) const
{
    // An entry stays null for a record that needs no patch, and the stored data is written
    // instead.
    std::vector<QByteArray> data(m_records.size());
    for (size_t s = 0; s < m_sheets.size(); ++s) {
        QByteArray &d = data[m_sheets[s].record] = m_records[m_sheets[s].record].data;
        ByteWriter offset;
        offset.u32(sheetOffsets[s]);
        d.replace(0, 4, offset.data());
    }
    for (const Name &n : m_names) {
        QByteArray &d = data[n.record] = m_records[n.record].data;
        d.replace(n.tokensAt, n.tokensSize, n.formula.tokens());
    }
    QByteArray out;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        if (r.type == rt::Sst && r.data.isEmpty())
            strings.write(out, stringReferences);
        else
            appendRecord(out, r.type, data[i].isNull() ? r.data : data[i]);
    }
    return out;
}

// Offsets and the reference count have a fixed width, so zeros give the same size as the real
// values.
qsizetype Globals::writtenSize(const SharedStrings &strings) const
{
    return write(std::vector<uint32_t>(m_sheets.size(), 0), strings, 0).size();
}

} // namespace xls
