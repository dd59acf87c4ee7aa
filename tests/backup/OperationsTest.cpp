#include "BackupFixture.h"

#include "backup/Archive.h"
#include "engine/dbf/TableStore.h"
#include "files/Temporary.h"

#include <QFileInfo>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace backupfixture;

namespace {

// Each test gets a fresh source folder m_data and an empty m_windows, under which AutoSave makes
// its scratch copy in Temp. m_table keeps the table's bytes as written, so a test can work out the
// detached form from them.
class Operations : public TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        m_data = folder("Data");
        m_windows = folder("Windows");
        m_table = noise(500, 3);
        // Byte 28 of a dBASE header flags a production index. The table claims one and Acte.mdx
        // stands beside it, so a save has both a flag to clear and an index file to leave out.
        m_table[28] = 1;
        writeFile(m_data + "/Acte.dbf", m_table);
        writeFile(m_data + "/Acte.mdx", "index");
        writeFile(m_data + "/Cerere.rtf", text(40000, 4));
        writeFile(m_data + "/Vemora.set", "[INDEX]\nIDACT=4\n");
        // An empty file, which does not appear among the unpacked names in the tests below.
        writeFile(m_data + "/Gol.txt", {});
    }

    // Names and bytes of a folder's files.
    static QList<std::pair<QString, QByteArray>> contents(const QString &folder)
    {
        QList<std::pair<QString, QByteArray>> out;
        for (const QString &name : tree(folder))
            out.append({name, readFile(folder + "/" + name)});
        return out;
    }

    QString m_data;
    QString m_windows;
    QByteArray m_table;
};

TEST_F(Operations, AutoSaveArchivesDetachedTablesAndLeavesTheDatabaseAlone)
{
    const auto before = contents(m_data);
    QStringList calls;
    core::Progress progress;
    progress.start = [&](const QString &caption) { calls.append("start " + caption); };
    progress.stop = [&] { calls.append("stop"); };
    const QString target = root() + "/copie.slr";
    ASSERT_EQ(backup::AutoSave(m_data, m_windows, target, progress), backup::SaveOutcome::Saved);

    EXPECT_EQ(calls,
              (QStringList{"start Pregatesc datele...", "stop", "start Salvez datele...", "stop"}));
    EXPECT_EQ(contents(m_data), before);
    EXPECT_EQ(tree(m_windows), QStringList{"Temp"}) << "the scratch copy is removed";

    const QString unpacked = folder("Unpacked");
    EXPECT_TRUE(backup::DecompressFiles(target, unpacked));
    EXPECT_EQ(tree(unpacked), (QStringList{"Acte.dbf", "Cerere.rtf", "Vemora.set"}));
    QByteArray detached = m_table;
    detached[28] = 0;
    EXPECT_EQ(readFile(unpacked + "/Acte.dbf"), detached);
}

// The save compresses its copy while the copy is written, and a table's first block only
// once the table is detached: its archive is that of the detached copy, blocks and stream
// ends falling where they may.
TEST_F(Operations, AutoSaveArchivesTheDetachedCopyWhateverTheTableSizes)
{
    constexpr int kBlock = 512 * 1024;
    const QList<std::pair<QString, int>> sizes = {
        {"Bloc.dbf", kBlock},
        {"Doi.dbf", 2 * kBlock}, // ends where a chunk of the copy
                                 // ends
        {"Peste.dbf", 2 * kBlock + 1},
        {"Sub.dbf", 3 * kBlock - 1},
        {"Trei.dbf", 3 * kBlock},
    };
    const QString data = folder("Tables");
    const QString detached = folder("Detached");
    engine::TableStore().create(data + "/Gol.dbf",
                                {{"IDUNIT", engine::FieldType::Numeric, 6}}); // no records
    QByteArray empty = readFile(data + "/Gol.dbf");
    empty[28] = 1;
    writeFile(data + "/Gol.dbf", empty);
    empty[28] = 0;
    writeFile(detached + "/Gol.dbf", empty);
    int seed = 10;
    for (const auto &[name, size] : sizes) {
        QByteArray table = text(size, ++seed);
        table[28] = 1;
        writeFile(data + "/" + name, table);
        table[28] = 0;
        writeFile(detached + "/" + name, table);
    }
    // Copied before its table, which removes it from the copy.
    writeFile(data + "/DOI.MDX", noise(kBlock + 5, 1));
    writeFile(data + "/Vemora.set", "[INDEX]\nIDACT=4\n");
    writeFile(detached + "/Vemora.set", "[INDEX]\nIDACT=4\n");

    const QString target = root() + "/copie.slr";
    ASSERT_EQ(backup::AutoSave(data, m_windows, target), backup::SaveOutcome::Saved);
    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(detached, &files));
    const QString reference = root() + "/reference.slr";
    backup::CompressFiles(files, reference, {}, 1);
    EXPECT_TRUE(readFile(target) == readFile(reference));

    const QString unpacked = folder("Unpacked");
    EXPECT_TRUE(backup::DecompressFiles(target, unpacked));
    EXPECT_EQ(tree(unpacked), tree(detached));
    for (const QString &name : tree(detached)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(unpacked + "/" + name);
        EXPECT_TRUE(bytes == readFile(detached + "/" + name));
        if (name.endsWith(".dbf")) {
            EXPECT_EQ(bytes.at(28), 0);
        }
    }
}

TEST_F(Operations, AutoSaveReportsWhenNoScratchCopyCanBeMade)
{
    writeFile(m_windows + "/Temp", "a file where the folder should be");
    const QString target = root() + "/copie.slr";
    writeFile(target, "earlier archive");
    EXPECT_EQ(backup::AutoSave(m_data, m_windows, target), backup::SaveOutcome::NoScratchCopy);
    EXPECT_EQ(readFile(target), QByteArray("earlier archive"));
}

TEST_F(Operations, FileOfTwoGibibytesIsRefusedBeforeAnythingIsCopied)
{
    // Sparse: the size is what matters, nothing is read.
    const QString huge = m_data + "/Acte.dbf";
    ASSERT_TRUE(QFile::resize(huge, qint64(1) << 31));
    const QString target = root() + "/copie.slr";
    writeFile(target, "earlier archive");
    try {
        (void)backup::AutoSave(m_data, m_windows, target);
        ADD_FAILURE() << "the save went on";
    } catch (const backup::ArchiveError &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(huge) && text.contains("2 GiB")) << e.what();
    }
    EXPECT_EQ(tree(m_windows), QStringList{}) << "no scratch copy was started";
    EXPECT_EQ(readFile(target), QByteArray("earlier archive"));

    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &files));
    EXPECT_THROW(backup::CompressFiles(files, root() + "/direct.slr"), backup::ArchiveError);
    EXPECT_FALSE(QFileInfo::exists(root() + "/direct.slr"));
}

TEST_F(Operations, FailedSaveKeepsTheEarlierArchiveAndLeavesNoTemporaryFile)
{
    const QString targets = folder("Targets");
    const QString target = targets + "/copie.slr";
    writeFile(target, "earlier archive");
    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &files));

    // A listed file gone before it is read.
    const QString vanishing = m_data + "/Zz.txt";
    writeFile(vanishing, "soon gone");
    QStringList withVanishing = files;
    withVanishing.append(vanishing);
    core::Progress removeIt;
    removeIt.setMaximum = [&](int) { QFile::remove(vanishing); };
    EXPECT_THROW(backup::CompressFiles(withVanishing, target, removeIt, 1), backup::ArchiveError);
    EXPECT_EQ(readFile(target), QByteArray("earlier archive"));
    EXPECT_EQ(tree(targets), QStringList{"copie.slr"});

    // A target whose folder does not exist, through the whole save.
    EXPECT_THROW((void)backup::AutoSave(m_data, m_windows, root() + "/Absent/copie.slr"),
                 backup::ArchiveError);
    EXPECT_EQ(tree(m_windows), QStringList{"Temp"}) << "the scratch copy is removed";
    EXPECT_FALSE(QFileInfo::exists(root() + "/Absent"));
}

// Killed in a child forked here, not in a death test's re-run of the test, which would write
// an archive of its own folder and leave the one checked here untouched.
TEST_F(Operations, KilledSaveKeepsTheEarlierArchive)
{
    const QString targets = folder("Targets");
    const QString target = targets + "/copie.slr";
    writeFile(target, "earlier archive");
    // Four more entries, so that others still wait when position 3 is reported.
    for (int i = 0; i < 4; ++i)
        writeFile(m_data + QStringLiteral("/mare%1.bin").arg(i), noise(600000, i));
    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(m_data, &files));

    // The child works on its own copy of memory but on the same folders, so the parent can examine
    // what the killed save left on disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        core::Progress dieMidway;
        // _exit runs no destructors and no exit handlers, so nothing tidies up, much as in a kill.
        // Code 3 stands for the planned death, 1 for an exception and 0 for a save that ran to its
        // end.
        dieMidway.setPosition = [](int position) {
            if (position == 3)
                ::_exit(3);
        };
        try {
            backup::CompressFiles(files, target, dieMidway);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the save ended before the point it is killed at";

    EXPECT_EQ(readFile(target), QByteArray("earlier archive"));
    // What the killed save was writing can only be a temporary file, which a sweep removes.
    for (const QString &name : tree(targets)) {
        if (name != "copie.slr") {
            EXPECT_TRUE(files::isTemporaryName(name)) << name.toStdString();
        }
    }
}

TEST_F(Operations, RestoreReplacesTheDatabaseAndKeepsThePreviousOne)
{
    const QString program = folder("Program");
    const QString data = program + "/Data";
    QDir().mkpath(data);
    writeFile(data + "/Acte.dbf", "first state");
    writeFile(data + "/Extra.txt", "only in the first state");

    const QString archive = root() + "/copie.slr";
    ASSERT_EQ(backup::AutoSave(m_data, m_windows, archive), backup::SaveOutcome::Saved);
    // RestoreDatabase uses up the scratch folder, which is gone afterwards, so the test makes it
    // again before the second restore.
    const QString scratch = program + "/TMP0";
    QDir().mkpath(scratch);
    ASSERT_TRUE(backup::RestoreDatabase(archive, scratch, data, program + "/DataBAK"));
    // Extra.txt is missing here and present in DataBAK: the restore swaps the whole folder and
    // does not merge the archive into it.
    EXPECT_EQ(tree(data), (QStringList{"Acte.dbf", "Cerere.rtf", "Vemora.set"}));
    EXPECT_EQ(readFile(data + "/Cerere.rtf"), readFile(m_data + "/Cerere.rtf"));
    EXPECT_EQ(tree(program + "/DataBAK"), (QStringList{"Acte.dbf", "Extra.txt"}));
    EXPECT_FALSE(QFileInfo::exists(scratch));

    // A second restore keeps the folder as it was just before it.
    writeFile(data + "/Acte.dbf", "second state");
    QDir().mkpath(scratch);
    ASSERT_TRUE(backup::RestoreDatabase(archive, scratch, data, program + "/DataBAK"));
    // DataBAK holds one generation: "first state" and Extra.txt have given way to the folder the
    // second restore replaced.
    EXPECT_EQ(readFile(program + "/DataBAK/Acte.dbf"), QByteArray("second state"));
    EXPECT_EQ(tree(program + "/DataBAK"), (QStringList{"Acte.dbf", "Cerere.rtf", "Vemora.set"}));
}

TEST_F(Operations, FailedRestoreLeavesTheDatabaseUntouched)
{
    const QString program = folder("Program");
    const QString data = program + "/Data";
    QDir().mkpath(data);
    writeFile(data + "/Acte.dbf", "current");
    const QString archive = root() + "/bad.slr";
    // The first archive counts no entries. The second promises two, and after a complete Acte.dbf
    // gives a name length of 4 with just two letters behind it, so it breaks after something could
    // already have been unpacked.
    for (const QByteArray &bytes : {le32(0), le32(2) + entry("Acte.dbf", "x") + le32(4) + "Ac"}) {
        writeFile(archive, bytes);
        const QString scratch = program + "/TMP0";
        QDir().mkpath(scratch);
        EXPECT_FALSE(backup::RestoreDatabase(archive, scratch, data, program + "/DataBAK"));
        EXPECT_EQ(tree(program), (QStringList{"Data", "Data/Acte.dbf"}));
        EXPECT_EQ(readFile(data + "/Acte.dbf"), QByteArray("current"));
    }
}

// A restore holds every file of the folder and of the archive open at once: an archive of
// more entries than the process may open must still restore.
TEST_F(Operations, RestoreOfMoreEntriesThanTheOpenFileLimit)
{
    constexpr int entries = 300;
    for (int i = 0; i < entries; ++i)
        writeFile(m_data + QStringLiteral("/Captura%1.png").arg(i), text(100, i));
    const QString archive = root() + "/copie.slr";
    ASSERT_EQ(backup::AutoSave(m_data, m_windows, archive), backup::SaveOutcome::Saved);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const QString program = folder("Program");
    const QString data = program + "/Data";
    QDir().mkpath(data);
    QString problem;
    const bool restored = backup::RestoreDatabase(archive, folder("Program/TMP0"), data,
                                                  program + "/DataBAK", {}, &problem);
    ::setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_TRUE(restored) << problem.toStdString();
    EXPECT_EQ(tree(data).size(), entries + 3); // Acte.dbf, Cerere.rtf, Vemora.set
}

TEST_F(Operations, OpenArchiveKeepsEntriesBeforeAFailedOneAndAlwaysStopsProgress)
{
    const QString archive = root() + "/copie.slr";
    writeFile(archive,
              le32(3) + entry("Unitati.dbf", "u") + entry("Acte.dbf", "a") + entry("..", "x"));
    QStringList calls;
    core::Progress progress;
    progress.start = [&](const QString &caption) { calls.append("start " + caption); };
    progress.stop = [&] { calls.append("stop"); };
    progress.setMaximum = [&](int m) { calls.append(QStringLiteral("max %1").arg(m)); };
    progress.setPosition = [&](int p) { calls.append(QStringLiteral("at %1").arg(p)); };

    const QString target = folder("DIR1/Data");
    EXPECT_TRUE(backup::OpenArchive(archive, target, progress));
    EXPECT_EQ(tree(target), (QStringList{"Acte.dbf", "Unitati.dbf"}));
    EXPECT_EQ(calls, (QStringList{"start Deschid baza de date...", "max 3", "at 1", "at 2", "at 3",
                                  "stop"}));

    // A folder that cannot be written is an error, and the progress window still goes.
    calls.clear();
    EXPECT_THROW((void)backup::OpenArchive(archive, root() + "/Absent", progress),
                 backup::ArchiveError);
    EXPECT_EQ(calls.last(), QStringLiteral("stop"));
}

} // namespace
