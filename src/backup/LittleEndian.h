/*
 * Converts 32-bit signed integers to and from four little-endian bytes, whatever the host's byte
 * order.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace backup {

inline QByteArray le32(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline qint32 fromLe32(const char *bytes)
{
    return qFromLittleEndian<qint32>(bytes);
}

} // namespace backup
