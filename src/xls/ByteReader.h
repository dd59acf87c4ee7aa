#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace xls {

// Little-endian reads over untrusted bytes; every read past the end throws Malformed.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes, qsizetype start = 0, qsizetype end = -1);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    double f64();
    QByteArray bytes(qsizetype n);
    void skip(qsizetype n);
    // Characters stored one byte each (the low byte of UTF-16) or as UTF-16LE.
    QString chars(qsizetype count, bool wide);

    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_end - m_pos; }
    bool atEnd() const { return m_pos >= m_end; }

private:
    const char *need(qsizetype n);

    const QByteArray &m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

} // namespace xls
