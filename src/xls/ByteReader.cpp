/*
 * Reads numbers, raw bytes and text from a range of a byte array, moving a position forward. The
 * reads go through need(), which checks the range before the position moves, so a failed read
 * leaves it where it was. The array is held by reference and must outlive the reader.
 */
#include "xls/ByteReader.h"

#include "xls/Malformed.h"

#include <cstring>

namespace xls {

ByteReader::ByteReader(const QByteArray &bytes, qsizetype start, qsizetype end)
    : m_bytes(bytes), m_pos(start), m_end(end < 0 ? bytes.size() : end)
{
    if (start < 0 || m_end > bytes.size() || start > m_end)
        throw Malformed("range outside the data");
}

const char *ByteReader::need(qsizetype n)
{
    // Comparing with the bytes left, rather than adding n to the position, cannot overflow on a
    // huge n.
    if (n < 0 || n > m_end - m_pos)
        throw Malformed("read past the end");
    const char *p = m_bytes.constData() + m_pos;
    m_pos += n;
    return p;
}

uint8_t ByteReader::u8()
{
    return static_cast<uint8_t>(*need(1));
}

uint16_t ByteReader::u16()
{
    const auto *p = reinterpret_cast<const uint8_t *>(need(2));
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteReader::u32()
{
    const auto *p = reinterpret_cast<const uint8_t *>(need(4));
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

double ByteReader::f64()
{
    const auto *p = reinterpret_cast<const uint8_t *>(need(8));
    uint64_t bits = 0;
    // The highest byte comes last in the data, so it is shifted in first.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray ByteReader::bytes(qsizetype n)
{
    const char *p = need(n);
    return QByteArray(p, n);
}

void ByteReader::skip(qsizetype n)
{
    need(n);
}

QString ByteReader::chars(qsizetype count, bool wide)
{
    // Checked before count is doubled below, so count * 2 cannot overflow.
    if (count < 0 || count > remaining())
        throw Malformed("text longer than its record");
    const auto *p = reinterpret_cast<const uint8_t *>(need(wide ? count * 2 : count));
    QString text(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        text[i] = QChar(wide ? char16_t(p[2 * i] | (p[2 * i + 1] << 8)) : char16_t(p[i]));
    return text;
}

} // namespace xls
