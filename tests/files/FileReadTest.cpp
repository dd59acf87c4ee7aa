// Reads into fresh memory: the bytes of the file, at any size around the huge pages.
#include "files/File.h"
#include "files/HugePages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

constexpr qsizetype kHugePage = 2 * 1024 * 1024;

// The second term moves the pattern on by one every 4093 bytes, so blocks a page apart differ:
// byte 0 is 0 and byte 4096 is 1. A block read from the wrong offset therefore shows.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4093) & 0xFF);
    return bytes;
}

TEST(FileRead, ReadsTheFileWholeAtEverySizeAroundAHugePage)
{
    QTemporaryDir dir;
    // One byte either side of a boundary catches a wrong choice or rounding at the edge; the last
    // size spans several huge pages and ends in an odd remainder.
    for (const qsizetype size : {qsizetype(1000), qsizetype(256 * 1024 - 1), qsizetype(256 * 1024),
                                 kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 4093}) {
        SCOPED_TRACE(size);
        const QByteArray content = patterned(size);
        QFile out(dir.filePath("t.dbf"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(content), size);
        out.close();
        const files::File f = files::File::openRegular(dir.filePath("t.dbf"), O_RDONLY);
        EXPECT_EQ(f.readAt(0, size), content);
        // Asks for size bytes from offset 17, of which only size - 17 exist; the result must
        // shrink to what was read and not keep an unfilled tail.
        EXPECT_EQ(f.readAt(17, size), content.mid(17)); // a read cut short by the end
    }
}

TEST(FileRead, AHugePageBufferStartsOnAHugePageAndHoldsItsSize)
{
    for (const qsizetype size : {qsizetype(1), kHugePage - 1, kHugePage, 5 * kHugePage + 3}) {
        SCOPED_TRACE(size);
        QByteArray bytes = files::hugePageBuffer(size);
        ASSERT_EQ(bytes.size(), size);
        EXPECT_EQ(quintptr(bytes.constData()) % kHugePage, 0u);
        // Writing and counting every byte shows that the whole size is usable, including the part
        // beyond the last full huge page.
        bytes.fill('v');
        EXPECT_EQ(bytes.count('v'), size);
    }
}

} // namespace
