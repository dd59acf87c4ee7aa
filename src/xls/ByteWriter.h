#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace xls {

// Little-endian writes into a growing buffer, with patching of fields whose value is known
// only later (stream offsets, sizes).
class ByteWriter
{
public:
    void u8(unsigned v) { m_bytes.append(char(v & 0xFF)); }
    void u16(unsigned v);
    void u32(uint32_t v);
    void f64(double v);
    void bytes(const QByteArray &b) { m_bytes.append(b); }
    // Text as one byte a character when every character fits, else UTF-16LE; returns whether wide.
    static bool needsWide(const QString &text);
    void chars(const QString &text, bool wide);

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &data() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace xls
