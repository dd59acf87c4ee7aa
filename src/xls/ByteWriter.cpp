#include "xls/ByteWriter.h"

#include <cstring>

namespace xls {

void ByteWriter::u16(unsigned v)
{
    u8(v);
    u8(v >> 8);
}

void ByteWriter::u32(uint32_t v)
{
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void ByteWriter::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        u8(unsigned(bits >> (8 * i)));
}

bool ByteWriter::needsWide(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

void ByteWriter::chars(const QString &text, bool wide)
{
    for (QChar c : text) {
        if (wide)
            u16(c.unicode());
        else
            u8(c.unicode());
    }
}

} // namespace xls
