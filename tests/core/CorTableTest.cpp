/*
 * Checks the occupation table that core::cortable generates as a DBF file. A Python script reads
 * the built file and compares it with the TSV source, a second test pins the byte layout, and the
 * third makes sure writeIfMissing never replaces a table that is already in the folder.
 */
#include "core/CorTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, which then fails the comparison with the
// expected bytes.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What another program reads from the table is the source, row for row.
TEST(CorTable, PeerReaderSeesEveryRowOfTheSource)
{
    QProcess python;
    python.start(VEMORA_PYTHON, {VEMORA_TESTS_DIR "/check_cor.py", VEMORA_COR_DBF,
                                 VEMORA_SOURCE_DIR "/resources/cor/cor.tsv"});
    ASSERT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0)
        << python.readAllStandardOutput().constData() << python.readAllStandardError().constData();
}

TEST(CorTable, RecordLayout)
{
    const QByteArray table = core::cortable::bytes();
    EXPECT_EQ(table, readBytes(VEMORA_COR_DBF));
    // A header of 97 bytes, 5031 records of 176 bytes and one end mark: 885554 bytes.
    ASSERT_EQ(table.size(), 97 + 5031 * 176 + 1);
    EXPECT_EQ(quint8(table[0]), 0x03);
    EXPECT_EQ(table.back(), '\x1a');
    // the codes stand right-aligned after the blank deletion flag
    EXPECT_EQ(table.mid(97, 12), QByteArray("          1M"));
    // The code field is 10 wide, so a six-digit code has four blanks before it. The remainder 1
    // below proves that the match starts just after a record's deletion flag; the name fills the
    // other 165 bytes, as 1 + 10 + 165 = 176.
    const qsizetype occupation = table.indexOf("    111101");
    ASSERT_GT(occupation, 97);
    EXPECT_EQ((occupation - 97) % 176, 1);
    EXPECT_EQ(table.mid(occupation + 10, 165).trimmed(), "ADJUNCT AL PROCURORULUI GENERAL");
}

TEST(CorTable, WrittenOnlyWhereNoneExists)
{
    QTemporaryDir dir;
    EXPECT_TRUE(core::cortable::writeIfMissing(dir.path()));
    EXPECT_EQ(readBytes(dir.filePath("Cor.dbf")), core::cortable::bytes());

    // The existing table is named in another case, so a check for the exact name would miss it and
    // leave two files.
    QTemporaryDir other;
    QFile existing(other.filePath("COR.DBF"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    EXPECT_FALSE(core::cortable::writeIfMissing(other.path()));
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{"COR.DBF"});
    EXPECT_EQ(readBytes(other.filePath("COR.DBF")), "mine");
}

} // namespace
