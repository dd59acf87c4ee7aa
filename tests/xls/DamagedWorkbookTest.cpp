// Damaged and foreign files give the one clear message, never a crash or a hang.
#include "Peers.h"

#include "xls/BiffRecords.h"
#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace {

// A file that cannot be opened gives an empty array, which the size check on the fixture then
// catches.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a little-endian value at any alignment. Neither this nor the two writers below check
// bounds, so the whole field must lie inside the array.
uint32_t get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}
void put32(QByteArray &b, qsizetype at, uint32_t v)
{
    qToLittleEndian(v, b.data() + at);
}
void put16(QByteArray &b, qsizetype at, uint16_t v)
{
    qToLittleEndian(v, b.data() + at);
}

// The workbook stream changed by `edit`, put back into the same container.
QByteArray withStream(const QByteArray &file, const std::function<void(QByteArray &)> &edit,
                      const QByteArray &renameTo = {})
{
    xls::CompoundFile ole = xls::CompoundFile::fromBytes(file);
    QByteArray stream = *ole.rootStream("Workbook");
    edit(stream);
    if (!renameTo.isEmpty()) {
        // Starting from an empty container leaves the renamed stream as the only one, with no
        // "Workbook" beside it.
        ole = xls::CompoundFile();
        ole.setRootStream(renameTo, stream);
        return ole.toBytes();
    }
    *ole.rootStream("Workbook") = stream;
    return ole.toBytes();
}

// Offset of the n-th record of `type` in the stream.
qsizetype findRecord(const QByteArray &stream, uint16_t type, int n = 0)
{
    // Records are a 16-bit type, a 16-bit body length and the body, so each step is 4 + length. n
    // counts down on matching types only: n = 1 passes over the first match and returns the
    // second. Without a match the result is -1, and callers add field offsets to it directly, so
    // the record must exist.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const uint16_t t = qFromLittleEndian<uint16_t>(stream.constData() + at);
        const uint16_t length = qFromLittleEndian<uint16_t>(stream.constData() + at + 2);
        if (t == type && n-- == 0)
            return at;
        at += 4 + length;
    }
    return -1;
}

// Every sector chain of the container made to point back at itself.
QByteArray loopedChains(QByteArray file)
{
    // The header stores the sector size as a power of two: 9 gives 512 bytes.
    const int sectorSize = 1 << qFromLittleEndian<uint16_t>(file.constData() + 30);
    // The header has room for 109 allocation table sector numbers from byte 76 on; values from
    // 0xFFFFFFFA up are markers, not sectors, and end the list.
    for (int i = 0; i < 109; ++i) {
        const uint32_t fatSector = get32(file, 76 + 4 * i);
        if (fatSector >= 0xFFFFFFFA)
            break;
        // The header takes up the space of one sector, so sector 0 starts at 1 * 512 = 512.
        const qsizetype base = qsizetype(fatSector + 1) * sectorSize;
        for (int e = 0; e < sectorSize / 4 && base + 4 * e + 4 <= file.size(); ++e)
            if (get32(file, base + 4 * e) < 0xFFFFFFFA)
                put32(file, base + 4 * e, uint32_t(fatSector * (sectorSize / 4) + e));
    }
    return file;
}

// The directory entry of the workbook stream claims far more data than the file holds.
QByteArray oversizedStream(QByteArray file)
{
    const int sectorSize = 1 << qFromLittleEndian<uint16_t>(file.constData() + 30);
    // Byte 48 of the header holds the number of the first directory sector, and only that sector
    // is searched.
    const qsizetype directory = qsizetype(get32(file, 48) + 1) * sectorSize;
    // Entry names are UTF-16, so the eight letters take 16 bytes; the explicit length keeps the
    // zero bytes.
    const QByteArray name = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    // Directory entries are 128 bytes each, with the name at the start and the stream size at byte
    // 120.
    for (qsizetype entry = directory; entry + 128 <= directory + sectorSize; entry += 128)
        if (file.mid(entry, 16) == name)
            put32(file, entry + 120, 0x7FFFFFF0);
    return file;
}

TEST(DamagedWorkbook, EveryDamageGivesTheClearMessage)
{
    QTemporaryDir dir;
    const QString fixture = dir.filePath(QStringLiteral("fixture.xls"));
    peers::writeXlwtFixture(fixture);
    const QByteArray good = readAll(fixture);
    // An unreadable fixture is empty and stops the test here. Past 4096 bytes, both the half and
    // the 512-byte cut really remove something.
    ASSERT_GT(good.size(), 4096);

    struct Case
    {
        // Also names the file written for the case and labels its failures.
        const char *name;
        QByteArray bytes;
    };
    // The offsets added to findRecord count from the record's header: 2 is the length field and 4
    // the start of the body. In LabelSst, row, column and format take 6 bytes, so the string index
    // is at 4 + 6 = 10. In Sst two 32-bit counts come first, so the first string's length is at 4
    // + 8 = 12, and a cut at 10 falls inside the second count.
    const Case cases[] = {
        {"empty file", {}},
        {"plain text", QByteArray("Numar inreg.;Data emitere act\n1;15.03.2024\n")},
        {"container cut in half", good.left(good.size() / 2)},
        {"container header only", good.left(512)},
        {"sector chains in loops", loopedChains(good)},
        {"stream larger than the file", oversizedStream(good)},
        {"workbook stream cut inside a record",
         withStream(good, [](QByteArray &s) { s.truncate(findRecord(s, xls::rt::Sst) + 10); })},
        {"record length past the stream",
         withStream(good,
                    [](QByteArray &s) { put16(s, findRecord(s, xls::rt::Sst) + 2, 0xFFFF); })},
        {"string index outside the table",
         withStream(
             good,
             [](QByteArray &s) { put32(s, findRecord(s, xls::rt::LabelSst) + 10, 0x00FFFFFF); })},
        {"sheet offset past the stream",
         withStream(
             good,
             [](QByteArray &s) { put32(s, findRecord(s, xls::rt::BoundSheet) + 4, 0x7FFFFFFF); })},
        {"sheet offset into the globals",
         withStream(good,
                    [](QByteArray &s) { put32(s, findRecord(s, xls::rt::BoundSheet) + 4, 0); })},
        {"string table ends inside a string",
         withStream(good,
                    [](QByteArray &s) { put16(s, findRecord(s, xls::rt::Sst) + 12, 0x7FFF); })},
        {"encrypted", withStream(good,
                                 [](QByteArray &s) {
                                     // The stream opens with its BOF record, and the new record
                                     // goes directly behind it: 4 header bytes plus the length
                                     // read from byte 2.
                                     const qsizetype afterBof =
                                         4 + qFromLittleEndian<uint16_t>(s.constData() + 2);
                                     s.insert(afterBof,
                                              QByteArray("\x2F\x00\x06\x00\x00\x00\x01\x00\x01\x00",
                                                         10));
                                     // the sheets moved by the new record
                                     for (int n = 0; n < 2; ++n) {
                                         // Searched after the insertion, so the position found is
                                         // already the shifted one. The stored sheet offsets must
                                         // grow by the same 10 bytes, or the case would fail for
                                         // wrong offsets instead of the inserted record.
                                         const qsizetype at = findRecord(s, xls::rt::BoundSheet, n);
                                         put32(s, at + 4, get32(s, at + 4) + 10);
                                     }
                                 })},
        {"older format's stream only", withStream(
                                           good, [](QByteArray &) {}, "Book")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xls"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        try {
            // The result is dropped because only the exception matters. Any type other than
            // WorkbookError passes the handler below and fails the test.
            xls::Workbook::load(path);
            ADD_FAILURE() << "read without complaint";
        } catch (const xls::WorkbookError &e) {
            EXPECT_EQ(
                e.text(),
                QStringLiteral("Fisierul %1 nu este un registru Excel 97-2003 valid").arg(path));
        }
    }
    // The undamaged file and the edits' own container read fine, so the cases above fail for
    // their damage alone.
    EXPECT_NO_THROW(xls::Workbook::fromBytes(good, fixture));
    EXPECT_NO_THROW(xls::Workbook::fromBytes(withStream(good, [](QByteArray &) {}), fixture));
}

} // namespace
