/*
 * Lists folders and makes the bytes that the backup tests compare with. The archive pieces come
 * straight from zlib and QtEndian, so they do not share mistakes with the code under test. text
 * and noise depend only on length and seed, so a failing case can be repeated.
 */
#include "BackupFixture.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace backupfixture {

QStringList tree(const QString &folder)
{
    QStringList names;
    // AllEntries leaves out hidden and system entries. Without the two extra flags, left-over dot
    // files, FIFOs and dangling links would go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray zlibStream(const QByteArray &bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    // length goes in as the room available and comes back as the bytes used, hence the resize
    // below.
    const int status = compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                                 reinterpret_cast<const Bytef *>(bytes.constData()),
                                 static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    EXPECT_EQ(status, Z_OK);
    out.resize(static_cast<qsizetype>(length));
    return out;
}

QByteArray le32(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray entry(const QByteArray &name, qint32 size, const QByteArray &stream)
{
    // The size is written as given and not checked against the stream, which lets tests state a
    // wrong one.
    return le32(static_cast<qint32>(name.size())) + name + le32(size) + stream;
}

QByteArray text(int length, int seed)
{
    static const char *const words[] = {"Unitati ", "Salariati ", "contract ",   "CIM ",
                                        "act ",     "decizie ",   "01.03.2024 ", "\\par ",
                                        "{\\rtf1 ", "0123 "};
    QRandomGenerator random(static_cast<quint32>(seed));
    QByteArray out;
    out.reserve(length);
    while (out.size() < length)
        out.append(words[random.bounded(10)]);
    out.truncate(length);
    return out;
}

QByteArray noise(int length, int seed)
{
    QRandomGenerator random(static_cast<quint32>(seed));
    QByteArray out(length, Qt::Uninitialized);
    for (char &c : out)
        c = static_cast<char>(random.bounded(256));
    return out;
}

} // namespace backupfixture
