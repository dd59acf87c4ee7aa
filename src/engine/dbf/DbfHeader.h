#pragma once

#include "engine/dbf/Value.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace engine {

// The layout of a dBASE file as its header describes it: dBASE III/IV (versions 0x03, 0x83,
// 0x8B: 32-byte field descriptors) and level 7 (0x04, 0x8C: a language driver block, then
// 48-byte descriptors). Records follow the header: a deletion flag, then the fields.
struct DbfHeader
{
    quint8 version = 0x03;
    quint8 languageId = 0;
    QByteArray languageDriver; // level 7 only: the driver name, without its padding
    qint64 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    QList<FieldDef> fields;
    std::vector<int> offsets; // of each field inside a record, the flag byte being 0

    bool isLevel7() const { return version == 0x04 || version == 0x8C; }

    // Reads and checks the header of a whole file image against itself and against the
    // file's length. Throws EngineError naming path for anything that does not add up: a
    // header longer than the file, descriptors that overrun it or lack their terminator, a
    // record length that is not the sum of the fields, a count of records the file does not
    // hold. A file that holds more than the counted records (an append cut short before it
    // counted its record, an older writer) is read with the counted ones.
    static DbfHeader parse(const QString &path, const QByteArray &file);
    // The same from the file's first bytes (at least the whole header) and its length.
    static DbfHeader parse(const QString &path, QByteArrayView head, qint64 fileLength);

    // The header of a new empty table: version 0x03, code page 1250, date of today.
    // Checks the columns first (names, widths, decimals) and throws EngineError on a bad one.
    static QByteArray create(const QList<FieldDef> &fields, QDate today);

    // Bytes 1 to 7: the date of the last change and the record count.
    static QByteArray stamp(QDate date, qint64 count);
    static constexpr int kStampOffset = 1;

    // The fixed part every version starts with; enough to tell whether a file was changed.
    static constexpr int kFixedLength = 32;

    // Bytes 16 to 19, reserved for multi-user use and ignored by other readers: a count our
    // writers raise under the exclusive lock before their first change. It tells a picture
    // from a change made in the same clock tick, which leaves time and size alike.
    static constexpr int kGenerationOffset = 16;
    static quint32 generation(QByteArrayView header); // of a header at least kFixedLength long
    static quint32 nextGeneration(quint32 g) { return g == 0xFFFFFFFF ? 1 : g + 1; } // never 0
    static QByteArray generationBytes(quint32 g);
};

} // namespace engine
