#pragma once

// A table journal as a hostile user of a shared folder would write one: every field chosen
// and the checksums worked out as anyone can, the salt being in the file.
#include "engine/dbf/TableStore.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <utility>
#include <vector>

namespace dbftest {

struct ForgedJournal
{
    QByteArray setName;
    QByteArray head; // the table's first 32 bytes as the journal would put them back
    quint32 recordLength = 0;
    quint64 device = 0;
    quint64 inode = 0;
    std::vector<std::pair<quint32, QByteArray>> frames;

    // A journal of the table as it is now, holding no record: what a forger copies.
    static ForgedJournal of(const QString &table)
    {
        ForgedJournal j;
        QFile f(table);
        if (f.open(QIODevice::ReadOnly))
            j.head = f.read(32);
        j.recordLength = quint32(engine::TableStore().read(table)->header().recordLength);
        struct stat st = {};
        ::stat(QFile::encodeName(table).constData(), &st);
        j.device = quint64(st.st_dev);
        j.inode = quint64(st.st_ino);
        return j;
    }

    QByteArray bytes() const
    {
        const quint64 salt = 0x5EED;
        QByteArray out("VMJOURN1");
        put(out, salt, 8);
        put(out, quint64(setName.size()), 4);
        out.append(setName);
        out.append(head.leftJustified(32, '\0', true));
        put(out, recordLength, 4);
        put(out, device, 8);
        put(out, inode, 8);
        put(out, checksum(salt, out), 8);
        for (const auto &[record, bytes] : frames) {
            QByteArray frame;
            put(frame, record, 4);
            frame.append(bytes);
            put(frame, checksum(salt, frame), 8);
            out.append(frame);
        }
        return out;
    }

private:
    static void put(QByteArray &out, quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }

    // 64-bit FNV-1a from the salt: nothing secret.
    static quint64 checksum(quint64 salt, const QByteArray &bytes)
    {
        quint64 h = 14695981039346656037ull ^ salt;
        for (const char c : bytes)
            h = (h ^ quint8(c)) * 1099511628211ull;
        return h;
    }
};

} // namespace dbftest
