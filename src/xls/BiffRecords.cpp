/*
 * Splits a byte stream into typed records and appends records in the same layout: type, length,
 * then data, with two bytes for each of the first two.
 */
#include "xls/BiffRecords.h"

#include "xls/ByteReader.h"
#include "xls/ByteWriter.h"
#include "xls/Malformed.h"

namespace xls {

std::vector<Record> readSubstream(const QByteArray &stream, qsizetype start)
{
    std::vector<Record> records;
    ByteReader in(stream, start);
    int depth = 0;
    do {
        Record r;
        r.type = in.u16();
        const uint16_t length = in.u16();
        if (length > in.remaining())
            throw Malformed("record longer than its stream");
        r.data = in.bytes(length);
        // The leading BOF also lifts depth to 1; without it the loop would end after one record.
        if (records.empty() && r.type != rt::Bof)
            throw Malformed("substream without BOF");
        // BOF, BOF, EOF, EOF gives depths 1, 2, 1, 0, so an embedded EOF does not end the reading.
        if (r.type == rt::Bof)
            ++depth;
        else if (r.type == rt::Eof)
            --depth;
        records.push_back(std::move(r));
    } while (depth > 0);
    return records;
}
void appendRecord(QByteArray &out, uint16_t type, const QByteArray &data)
{
    ByteWriter header;
    header.u16(type);
    header.u16(unsigned(data.size()));
    out.append(header.data());
    out.append(data);
}

} // namespace xls
