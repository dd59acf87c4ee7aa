// The restore and the unpack of vemora-admin against another program's write under way:
// each file is replaced only under its lock, so the write ends first and lands in the files
// as they were, and never goes back over the restored ones.
#include "core/IniFile.h"
#include "engine/dbf/TableStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dBase header keeps the record count as a little-endian 32-bit number at offset 4. A file too
// short to have one, or one that cannot be opened, gives -1.
int records(const QString &table)
{
    const QByteArray header = readBytes(table);
    return header.size() < 8 ? -1 : qFromLittleEndian<qint32>(header.constData() + 4);
}

// Starts each test with a database and an archive of it, and offers helpers to start vemora-admin
// while the test itself holds a write open.
class RestoreUnderWay : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(run({"init", db()}), 0);
        // Gives the archive a value of its own, 5 instead of the initial 1, so that a restored
        // settings file can be recognised.
        ASSERT_EQ(run({"set", db(), "INDEX", "IDUNIT", "5"}), 0);
        ASSERT_EQ(run({"backup", db(), archive()}), 0);
    }

    QString db() const { return m_dir.filePath("office/Data"); }
    // Where a restore of db() leaves the files it replaced; the tests look there for the write
    // that was under way.
    QString previous() const { return m_dir.filePath("office/DataBAK"); }
    QString archive() const { return m_dir.filePath("copie.slr"); }
    static int run(const QStringList &arguments)
    {
        QProcess process;
        process.start(VEMORA_ADMIN, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return process.exitCode();
    }
    // Starts vemora-admin and tells whether it is still waiting a moment later.
    static bool waits(QProcess &process, const QStringList &arguments)
    {
        process.start(VEMORA_ADMIN, arguments);
        // A process still running after 1.5 seconds counts as waiting for the lock. The caller
        // keeps the QProcess and calls finishes() once it has let go of the file.
        return !process.waitForFinished(1500);
    }
    static void finishes(QProcess &process)
    {
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(RestoreUnderWay, ASettingsWriteUnderWayEndsBeforeTheRestoreAndStaysInTheOldFile)
{
    QProcess restore;
    core::IniFile settings(db() + "/Vemora.set");
    // The callback runs in the middle of the update, before the new value is written, so the
    // restore started inside it meets a file in use. The 900 it returns is still written to the
    // old file.
    settings.update("INDEX", "IDUNIT", [&](const std::optional<QByteArray> &) {
        EXPECT_TRUE(waits(restore, {"restore", db(), archive()}));
        return QByteArray("900");
    });
    finishes(restore);
    // The live file has the archive's 5, and the late 900 went to DataBAK along with the old file.
    EXPECT_EQ(core::IniFile(db() + "/Vemora.set").value("INDEX", "IDUNIT"), QByteArray("5"));
    EXPECT_EQ(core::IniFile(previous() + "/Vemora.set").value("INDEX", "IDUNIT"),
              QByteArray("900"));
}

TEST_F(RestoreUnderWay, AnInsertUnderWayEndsBeforeTheRestoreAndStaysInTheOldTable)
{
    const QString table = db() + "/Unitati.DBF";
    const QByteArray archived = readBytes(table);
    QProcess restore;
    {
        // The inner block ends the write: the restore waits as long as the writer exists, so
        // finishes() has to come after it is destroyed.
        engine::TableStore store;
        engine::TableWriter writer(store, table);
        ASSERT_TRUE(waits(restore, {"restore", db(), archive()}));
        EXPECT_EQ(readBytes(table), archived) << "the table was replaced under the writer";
        // Bytes 10 and 11 of the header hold the record length, including the deletion flag. A
        // record of blanks is a valid, undeleted row.
        const int length = qFromLittleEndian<quint16>(archived.constData() + 10);
        writer.append(QByteArray(length, ' '));
    }
    finishes(restore);
    EXPECT_EQ(readBytes(table), archived);
    // The restored table matches the archive, and the old one in DataBAK has the appended record
    // on top.
    EXPECT_EQ(records(previous() + "/Unitati.DBF"), records(table) + 1);
}

TEST_F(RestoreUnderWay, ABackupTakesATableBetweenTwoWrites)
{
    const QString table = db() + "/Unitati.DBF";
    const int before = records(table);
    QProcess backup;
    const QString later = m_dir.filePath("mai-tarziu.slr");
    {
        engine::TableStore store;
        engine::TableWriter writer(store, table);
        // The backup starts before the append but must not read the table yet; the archive then
        // holds the finished record, hence before + 1.
        ASSERT_TRUE(waits(backup, {"backup", db(), later}));
        const int length = qFromLittleEndian<quint16>(readBytes(table).constData() + 10);
        writer.append(QByteArray(length, ' '));
    }
    finishes(backup);
    const QString unpacked = m_dir.filePath("unpacked");
    ASSERT_EQ(run({"unpack", later, unpacked}), 0);
    EXPECT_EQ(records(unpacked + "/Unitati.DBF"), before + 1);
}

TEST_F(RestoreUnderWay, UnpackReplacesAFileNamedInOtherLetterCase)
{
    // An archive whose units table is spelled "UNITATI.DBF" and holds one more record.
    const QString other = m_dir.filePath("other");
    ASSERT_TRUE(QDir().mkpath(other));
    QByteArray units = readBytes(db() + "/Unitati.DBF");
    const int length = qFromLittleEndian<quint16>(units.constData() + 10);
    // Builds the larger table by hand: the blank record goes in before the last byte, the
    // end-of-file mark, and the count in the header is raised to match.
    units.insert(units.size() - 1, QByteArray(length, ' '));
    qToLittleEndian<qint32>(records(db() + "/Unitati.DBF") + 1, units.data() + 4);
    QFile file(other + "/UNITATI.DBF");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(units);
    file.close();
    const QString archive = m_dir.filePath("majuscule.slr");
    ASSERT_EQ(run({"backup", other, archive}), 0);

    for (const char *command : {"unpack", "restore"}) {
        SCOPED_TRACE(command);
        // The two commands take their arguments in opposite order: unpack wants the archive first,
        // restore the folder.
        ASSERT_EQ(QString(command) == "unpack" ? run({"unpack", archive, db()})
                                               : run({"restore", db(), archive}),
                  0);
        // QDir's name filters ignore letter case by default, so a leftover "Unitati.DBF" would be
        // listed as well. A single entry shows that the old spelling was replaced and not joined
        // by a second file.
        const QStringList found = QDir(db()).entryList({"unitati.dbf"}, QDir::Files);
        EXPECT_EQ(found, QStringList{"UNITATI.DBF"});
        EXPECT_EQ(records(db() + "/UNITATI.DBF"), records(other + "/UNITATI.DBF"));
        // Back to the first spelling for the next command.
        ASSERT_EQ(run({"restore", db(), RestoreUnderWay::archive()}), 0);
    }
}

} // namespace
