/*
 * Loads the string table into a vector, whose positions are the indices that cells use, and a hash
 * that finds the index of a text. SegmentReader lets read() treat the SST and its CONTINUE records
 * as one run of bytes, and ContinuedWriter cuts the output into such records again. Both follow
 * the same rule for a text cut at a record end: the next record opens with a width flag. write()
 * closes with an EXTSST whose buckets give the positions of strings in the stream.
 */
#include "xls/SharedStrings.h"

#include "xls/ByteReader.h"
#include "xls/ByteWriter.h"
#include "xls/Malformed.h"

#include <algorithm>

namespace xls {
namespace {

// Reads across the SST and its CONTINUE records. Characters split over a record boundary
// restart with a fresh width flag; other fields run on.
class SegmentReader
{
public:
    explicit SegmentReader(std::vector<QByteArray> segments) : m_segments(std::move(segments)) {}

    // Skipping used-up and empty segments first lets a trailing empty CONTINUE count as the end.
    bool atEnd()
    {
        skipEmpty();
        return m_segment >= m_segments.size();
    }
    // Goes byte by byte, low byte first, so a number may straddle two records: 08 and then 02 give
    // 0x0208, or 520.
    uint32_t number(int width)
    {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        QByteArray out;
        while (n > 0) {
            skipEmpty();
            const QByteArray &s = current();
            const qsizetype take = std::min(n, s.size() - m_pos);
            out.append(s.constData() + m_pos, take);
            m_pos += take;
            n -= take;
        }
        return out;
    }
    QString chars(qsizetype count, bool wide)
    {
        QString text;
        while (count > 0) {
            // A used-up segment means the next one starts with its own flag, so one text can be
            // narrow in one record and wide in the next.
            if (m_pos >= current().size()) {
                nextSegment();
                wide = (byte() & 0x01) != 0;
            }
            const QByteArray &s = current();
            // With 10 wide characters wanted and 7 bytes left, 3 fit; the odd byte then gives 0 on
            // the next turn and throws.
            const qsizetype fit = std::min(count, (s.size() - m_pos) / (wide ? 2 : 1));
            if (fit == 0)
                throw Malformed("character split inside a record");
            ByteReader in(s, m_pos);
            text += in.chars(fit, wide);
            m_pos = in.pos();
            count -= fit;
        }
        return text;
    }

private:
    const QByteArray &current()
    {
        if (m_segment >= m_segments.size())
            throw Malformed("string table ends inside a string");
        return m_segments[m_segment];
    }
    void nextSegment()
    {
        ++m_segment;
        m_pos = 0;
        current();
    }
    void skipEmpty()
    {
        while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
            ++m_segment;
            m_pos = 0;
        }
    }
    uint8_t byte()
    {
        skipEmpty();
        return static_cast<uint8_t>(current()[m_pos++]);
    }

    std::vector<QByteArray> m_segments;
    size_t m_segment = 0;
    qsizetype m_pos = 0;
};

// Builds SST + CONTINUE records no longer than the format allows.
class ContinuedWriter
{
public:
    explicit ContinuedWriter(QByteArray &stream) : m_stream(stream) {}
    qsizetype space() const { return maxRecordData - m_current.size(); }
    ByteWriter &data() { return m_current; }
    // Stream position and offset inside the record of the next byte written.
    uint32_t streamPos() const { return uint32_t(m_stream.size() + 4 + m_current.size()); }
    // The 4 bytes are the record header, which reaches the stream only in flush().
    unsigned recordOffset() const { return unsigned(4 + m_current.size()); }
    void next()
    {
        flush();
        m_type = rt::Continue;
    }
    void flush()
    {
        appendRecord(m_stream, m_type, m_current.take());
        m_current = ByteWriter();
    }

private:
    QByteArray &m_stream;
    ByteWriter m_current;
    uint16_t m_type = rt::Sst;
};

} // namespace

size_t SharedStrings::read(const std::vector<Record> &records, size_t at)
{
    std::vector<QByteArray> segments{records[at].data};
    size_t next = at + 1;
    while (next < records.size() && records[next].type == rt::Continue)
        segments.push_back(records[next++].data);
    SegmentReader in(std::move(segments));
    in.number(4); // total references, recomputed on write
    const uint32_t unique = in.number(4);
    // A count higher than the number of strings present is tolerated: reading stops where the data
    // ends.
    for (uint32_t i = 0; i < unique && !in.atEnd(); ++i) {
        const qsizetype count = in.number(2);
        const uint8_t flags = uint8_t(in.number(1));
        const uint32_t runCount = (flags & 0x08) ? in.number(2) : 0;
        const uint32_t extSize = (flags & 0x04) ? in.number(4) : 0;
        RichText entry;
        entry.text = in.chars(count, flags & 0x01);
        entry.runs = in.bytes(qsizetype(runCount) * 4);
        if (extSize > uint32_t(maxRecordData) * 64)
            throw Malformed("string extension too long");
        entry.extension = in.bytes(extSize);
        // For equal entries the hash keeps the last index while the vector keeps them all, so no
        // index shifts. The insert comes first because the move below empties the entry.
        m_index.insert(entry, uint32_t(m_entries.size()));
        m_entries.push_back(std::move(entry));
    }
    return next;
}

// The reference lasts only until add() grows the vector.
const RichText &SharedStrings::at(uint32_t index) const
{
    if (index >= m_entries.size())
        throw Malformed("string index outside the table");
    return m_entries[index];
}

uint32_t SharedStrings::add(const RichText &text)
{
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return found.value();
    m_entries.push_back(text);
    m_index.insert(text, uint32_t(m_entries.size() - 1));
    return uint32_t(m_entries.size() - 1);
}

void SharedStrings::write(QByteArray &stream, uint32_t references) const
{
    // At least 8 strings share a bucket, and more once 8 would need over 1024 buckets: 10000
    // entries give 11023 / 1024 = 10 per bucket, so 1000 buckets.
    const uint32_t perBucket = std::max<uint32_t>(8, uint32_t((m_entries.size() + 1023) / 1024));
    ByteWriter ext;
    ext.u16(perBucket);

    ContinuedWriter out(stream);
    out.data().u32(std::max(references, uint32_t(m_entries.size())));
    out.data().u32(uint32_t(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const RichText &entry = m_entries[i];
        const bool wide = ByteWriter::needsWide(entry.text);
        const int charSize = wide ? 2 : 1;
        const qsizetype header =
            3 + (entry.runs.isEmpty() ? 0 : 2) + (entry.extension.isEmpty() ? 0 : 4);
        // The header and the first character stay in one record; a wide text with runs needs 5 + 2
        // = 7 bytes.
        if (out.space() < header + charSize)
            out.next();
        // Comes after the possible record change, so the position is that of the string's header.
        if (i % perBucket == 0) {
            ext.u32(out.streamPos());
            ext.u16(out.recordOffset());
            ext.u16(0);
        }
        out.data().u16(unsigned(entry.text.size()));
        out.data().u8((wide ? 0x01 : 0) | (entry.runs.isEmpty() ? 0 : 0x08) |
                      (entry.extension.isEmpty() ? 0 : 0x04));
        if (!entry.runs.isEmpty())
            out.data().u16(unsigned(entry.runs.size() / 4));
        if (!entry.extension.isEmpty())
            out.data().u32(uint32_t(entry.extension.size()));
        qsizetype done = 0;
        while (done < entry.text.size()) {
            qsizetype fit = std::min(entry.text.size() - done, out.space() / charSize);
            // Also reached when a single byte is left for a wide text; that byte stays unused and
            // the new record repeats the width flag, as SegmentReader::chars() expects.
            if (fit == 0) {
                out.next();
                out.data().u8(wide ? 0x01 : 0x00);
                continue;
            }
            out.data().chars(entry.text.mid(done, fit), wide);
            done += fit;
        }
        // A run is kept whole, while the extension below may be cut at any byte.
        for (qsizetype r = 0; r < entry.runs.size(); r += 4) {
            if (out.space() < 4)
                out.next();
            out.data().bytes(entry.runs.mid(r, 4));
        }
        for (qsizetype e = 0; e < entry.extension.size();) {
            if (out.space() == 0)
                out.next();
            const qsizetype fit = std::min(entry.extension.size() - e, out.space());
            out.data().bytes(entry.extension.mid(e, fit));
            e += fit;
        }
    }
    // The last record is still in the writer and has to go out ahead of EXTSST.
    out.flush();
    appendRecord(stream, rt::ExtSst, ext.data());
}

} // namespace xls
