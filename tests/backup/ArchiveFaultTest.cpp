// Archives, unpacks and restores under failing calls, and the permissions of what they write.
#include "BackupFixture.h"
#include "FileFaults.h"

#include "backup/Archive.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/KeptOrders.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/Session.h"
#include "files/Hooks.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace backupfixture;

namespace {

const QList<engine::FieldDef> kFields = {{"IDUNIT", engine::FieldType::Numeric, 6},
                                         {"NUME", engine::FieldType::Character, 20}};

// A table of units with the given ids, written by the engine.
void writeUnits(const QString &path, const std::vector<int> &ids)
{
    QFile::remove(path);
    engine::TableStore store;
    store.create(path, kFields);
    engine::TableWriter writer(store, path);
    for (int id : ids)
        writer.append(engine::encodeRecord(
            kFields, {engine::Value::number(id), engine::Value::text("Unitatea")}));
}

std::vector<int> unitIds(const QString &path)
{
    std::vector<int> ids;
    const engine::TablePtr t = engine::TableStore().read(path);
    for (int r = 0; r < t->recordCount(); ++r)
        ids.push_back(int(t->value(r, 0).toNumber()));
    return ids;
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

class ArchiveFaults : public TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        m_data = folder("Data");
        writeUnits(m_data + "/Unitati.dbf", {1, 2, 3});
        writeFile(m_data + "/Vemora.set", "[INDEX]\r\nIDUNIT=4\r\n");
        m_archive = root() + "/copie.slr";
        QStringList listed;
        ASSERT_TRUE(backup::IncarcaFisiere(m_data, &listed));
        backup::CompressFiles(listed, m_archive, {}, 1);
        // The database goes on after the backup was taken.
        writeUnits(m_data + "/Unitati.dbf", {1, 2, 3, 4, 5});
        writeFile(m_data + "/Vemora.set", "[INDEX]\r\nIDUNIT=6\r\n");
    }
    void TearDown() override { files::hooks() = files::defaultHooks(); }

    QString m_data;
    QString m_archive;
};

TEST_F(ArchiveFaults, AFailedSaveKeepsTheEarlierArchive)
{
    const QByteArray earlier = readFile(m_archive);
    QStringList listed;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &listed));
    for (const filefaults::Fault &b : filefaults::durableWriteFaults()) {
        if (QByteArray(b.what) == "permissions")
            continue; // an archive is created private, never changed to it: nothing to fail
        SCOPED_TRACE(b.what);
        b.apply(files::hooks());
        try {
            backup::CompressFiles(listed, m_archive, {}, 2);
            ADD_FAILURE() << "the save went through";
        } catch (const backup::ArchiveError &e) {
            EXPECT_TRUE(e.text().endsWith(QLatin1String(b.reason))) << e.text().toStdString();
        }
        files::hooks() = files::defaultHooks();
        EXPECT_EQ(readFile(m_archive), earlier);
        EXPECT_EQ(tree(root()),
                  (QStringList{"Data", "Data/Unitati.dbf", "Data/Vemora.set", "copie.slr"}));
    }
}

// An unpack into the database folder: a failed entry leaves the table as it was, with the
// same rows, and nothing beside it.
TEST_F(ArchiveFaults, AFailedUnpackKeepsTheFilesAsTheyWere)
{
    const QByteArray table = readFile(m_data + "/Unitati.dbf");
    for (const filefaults::Fault &b : filefaults::durableWriteFaults()) {
        SCOPED_TRACE(b.what);
        b.apply(files::hooks());
        try {
            (void)backup::DecompressFiles(m_archive, m_data);
            ADD_FAILURE() << "the unpack went through";
        } catch (const backup::ArchiveError &e) {
            EXPECT_TRUE(e.text().endsWith(QLatin1String(b.reason))) << e.text().toStdString();
        }
        files::hooks() = files::defaultHooks();
        EXPECT_EQ(readFile(m_data + "/Unitati.dbf"), table);
        EXPECT_EQ(unitIds(m_data + "/Unitati.dbf"), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(tree(m_data), (QStringList{"Unitati.dbf", "Vemora.set"}));
    }
}

// A restore that fails on the way leaves the database folder as it was, with the same rows,
// and no temporary file anywhere; one that goes through holds the archive's files.
TEST_F(ArchiveFaults, AFailedRestoreLeavesTheDatabaseAsItWas)
{
    const QString program = folder("Program");
    const QString data = program + "/Data";
    QDir().mkpath(data);
    const QByteArray current = readFile(m_data + "/Unitati.dbf");
    for (const filefaults::Fault &b : filefaults::durableWriteFaults()) {
        if (QByteArray(b.what) == "permissions")
            continue; // files unpacked into a private scratch folder keep the mode they got
        SCOPED_TRACE(b.what);
        backup::DelDir(program + "/DataBAK");
        backup::DelDir(data);
        QDir().mkpath(data);
        writeFile(data + "/Unitati.dbf", current);
        const QString scratch = program + "/TMP0";
        QDir().mkpath(scratch);
        b.apply(files::hooks());
        QString problem;
        const bool restored =
            backup::RestoreDatabase(m_archive, scratch, data, program + "/DataBAK", {}, &problem);
        files::hooks() = files::defaultHooks();
        EXPECT_FALSE(restored);
        EXPECT_TRUE(problem.endsWith(QLatin1String(b.reason))) << problem.toStdString();
        EXPECT_EQ(readFile(data + "/Unitati.dbf"), current);
        EXPECT_EQ(unitIds(data + "/Unitati.dbf"), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(tree(data), QStringList{"Unitati.dbf"});
        for (const QString &name : tree(program))
            EXPECT_FALSE(QFileInfo(name).fileName().startsWith(QLatin1Char('.')))
                << "left behind: " << name.toStdString();
    }
}

TEST_F(ArchiveFaults, WhatASaveWritesIsItsUsersAlone)
{
    const QString shared = folder("Shared");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    const QString windows = folder("Windows");
    // A scratch copy whose folder is watched while the save runs.
    mode_t scratchMode = 0;
    mode_t tempMode = 0;
    core::Progress watch;
    watch.setMaximum = [&](int) {
        tempMode = modeOf(windows + "/Temp");
        scratchMode = modeOf(windows + "/Temp/GMT0");
    };
    writeFile(shared + "/copie.slr", "earlier, readable by all");
    ASSERT_EQ(::chmod(QFile::encodeName(shared + "/copie.slr").constData(), 0644), 0);
    ASSERT_EQ(backup::AutoSave(m_data, windows, shared + "/copie.slr", watch),
              backup::SaveOutcome::Saved);
    EXPECT_EQ(modeOf(shared + "/copie.slr"), 0600u);
    EXPECT_EQ(tempMode, 0700u);
    EXPECT_EQ(scratchMode, 0700u);

    // Unpacked into a folder of the user's: private; into a shared one: as its owner arranged.
    const QString own = folder("Own");
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    EXPECT_TRUE(backup::DecompressFiles(m_archive, own));
    EXPECT_EQ(modeOf(own + "/Unitati.dbf"), 0600u);
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(backup::DecompressFiles(m_archive, shared));
    ::umask(mask);
    EXPECT_EQ(modeOf(shared + "/Unitati.dbf"), 0644u);
}

// A restore makes the database folder again as it was: private, or shared as its owner set it.
TEST_F(ArchiveFaults, ARestoredFolderKeepsItsPermissions)
{
    for (const mode_t mode : {mode_t(0700), mode_t(02775)}) {
        SCOPED_TRACE(mode);
        const QString program = folder(QStringLiteral("Program%1").arg(mode, 0, 8));
        const QString data = program + "/Data";
        ASSERT_TRUE(QDir().mkdir(data));
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), mode), 0);
        const QString scratch = program + "/TMP0";
        ASSERT_TRUE(QDir().mkdir(scratch));
        ASSERT_TRUE(backup::RestoreDatabase(m_archive, scratch, data, program + "/DataBAK"));
        EXPECT_EQ(modeOf(data), mode);
        EXPECT_EQ(unitIds(data + "/Unitati.dbf"), (std::vector<int>{1, 2, 3}));
    }
}

// A backup never carries the temporary files of writes under way or killed, nor the orders
// kept beside a table, which hold only for the very file they were worked out from.
TEST_F(ArchiveFaults, BackupsSkipTemporaryAndKeptFiles)
{
    const QString table = m_data + "/Unitati.dbf";
    engine::Session().select(
        ("SELECT IDUNIT FROM \"" + table + "\" ORDER BY IDUNIT").toLocal8Bit());
    ASSERT_TRUE(QFileInfo::exists(engine::KeptOrders::pathFor(table)));
    writeFile(m_data + "/.Vemora.set.4242-0badf00d.tmp", "half of a settings write");
    writeFile(m_data + "/.Unitati.dbf.17-00c0ffee.tmp", "a pack's copy");
    writeFile(m_data + "/.Vemora.set.Ab12Cd", "an earlier version's copy");
    QStringList listed;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &listed));
    EXPECT_EQ(listed, (QStringList{table, m_data + "/Vemora.set"}));
}

// A table's journal is no part of a backup; one left by a killed writer is put back into
// the table before the table is copied.
TEST_F(ArchiveFaults, BackupsPutBackUnfinishedChangesAndLeaveJournalsOut)
{
    const QString table = m_data + "/Unitati.dbf";
    const QByteArray before = readFile(table);
    const engine::TablePtr t = engine::TableStore().read(table);
    {
        engine::Journal journal(table, before, t->header().recordLength);
        journal.save({{1, t->record(1).toByteArray()}});
    } // its writer is gone: the journal is hot
    QByteArray halfDone = before;
    halfDone[t->header().headerLength + t->header().recordLength] = '*';
    QFile file(table); // in place: the journal belongs to this very file
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(halfDone), halfDone.size());
    file.close();
    writeFile(m_data + "/vemora-0123456789abcdef.journal-set", "");
    QStringList listed;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &listed));
    EXPECT_EQ(listed, (QStringList{table, m_data + "/Vemora.set"}));
    const QString copy = backup::CopyToScratch(m_data, folder("Windows"));
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(readFile(copy + "/Unitati.dbf").left(before.size()), before);
    EXPECT_FALSE(engine::Journal::pending(table));
    EXPECT_FALSE(QFileInfo::exists(engine::Journal::pathFor(copy + "/Unitati.dbf")));
}

// A FIFO in the archive's place is no archive, and is not waited on.
TEST_F(ArchiveFaults, AFifoIsNoArchive)
{
    const QString fifo = root() + "/pipe.slr";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(backup::DecompressFiles(fifo, folder("Out")));
    EXPECT_TRUE(tree(root() + "/Out").isEmpty());
}

} // namespace
