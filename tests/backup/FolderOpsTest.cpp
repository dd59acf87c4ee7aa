/*
 * Checks the folder work around a backup: listing what to store, deleting and renaming folders,
 * making the scratch copy, detaching tables from their indexes and spotting a save target inside
 * the database folder. Each test builds its own small tree under the temporary root and then looks
 * at both the returned value and what is left on disk. Failures are made with ordinary means, such
 * as a plain file standing where a folder is wanted.
 */
#include "BackupFixture.h"

#include "backup/Archive.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace backupfixture;

namespace {

class FolderOps : public TempFolder
{
};

TEST_F(FolderOps, ListingTakesNonEmptyFilesSortedAndSkipsTheRest)
{
    const QString data = folder("Data");
    writeFile(data + "/Unitati.dbf", "u");
    writeFile(data + "/Acte.dbf", "a");
    writeFile(data + "/.ascuns", "h");
    writeFile(data + "/Gol.dbf", {});
    folder("Data/Sub");
    // The link leads nowhere and the FIFO below is no regular file. Opening the FIFO to read would
    // wait for a writer, so the listing must leave it out without opening it.
    ASSERT_TRUE(QFile::link(root() + "/nowhere", data + "/Dangling.dbf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(data + "/pipe").constData(), 0600), 0);

    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(data, &files));
    EXPECT_EQ(files, (QStringList{data + "/.ascuns", data + "/Acte.dbf", data + "/Unitati.dbf"}));
}

TEST_F(FolderOps, ListingFailsWithNothingToTake)
{
    const QString onlyEmpty = folder("OnlyEmpty");
    writeFile(onlyEmpty + "/Gol.dbf", {});

    for (const QString &path : {folder("Empty"), onlyEmpty, root() + "/Absent"}) {
        // Starts filled, to show that a failed listing also clears what the caller's list held
        // before.
        QStringList files{"stale"};
        EXPECT_FALSE(backup::IncarcaFisiere(path, &files)) << path.toStdString();
        EXPECT_TRUE(files.isEmpty());
    }
}

TEST_F(FolderOps, DelDirRemovesFoldersOnly)
{
    const QString full = folder("Full");
    folder("Full/Sub");
    writeFile(full + "/Sub/f.txt", "x");
    EXPECT_TRUE(backup::DelDir(full));
    EXPECT_FALSE(QFileInfo::exists(full));
    // A folder that is already gone counts as deleted.
    EXPECT_TRUE(backup::DelDir(root() + "/Absent"));

    const QString file = root() + "/file";
    writeFile(file, "x");
    EXPECT_FALSE(backup::DelDir(file));
    EXPECT_TRUE(QFileInfo::exists(file));

    // A link to a folder is not followed into.
    const QString kept = folder("Kept");
    writeFile(kept + "/f.txt", "x");
    ASSERT_TRUE(QFile::link(kept, root() + "/LinkToKept"));
    // Refused as well, so the link stays and the folder it leads to keeps its file.
    EXPECT_FALSE(backup::DelDir(root() + "/LinkToKept"));
    EXPECT_TRUE(QFileInfo::exists(kept + "/f.txt"));
}

TEST_F(FolderOps, RenameFolderMovesAndReportsFailure)
{
    const QString from = folder("From");
    writeFile(from + "/f.txt", "x");
    EXPECT_TRUE(backup::RenameFolder(from, root() + "/To"));
    EXPECT_EQ(readFile(root() + "/To/f.txt"), QByteArray("x"));
    EXPECT_FALSE(backup::RenameFolder(root() + "/Absent", root() + "/Other"));
}

TEST_F(FolderOps, ScratchCopyTakesTheFirstUsableGmtFolder)
{
    const QString data = folder("Data");
    writeFile(data + "/Acte.dbf", "acte");
    writeFile(data + "/.set", "s");
    writeFile(data + "/Gol.dbf", {});
    const QString windows = folder("Windows");
    const QString temp = windows + "/Temp";

    // Nothing there yet: Temp is made and GMT0 taken.
    EXPECT_EQ(backup::CopyToScratch(data, windows), temp + "/GMT0");
    EXPECT_EQ(tree(temp + "/GMT0"), (QStringList{".set", "Acte.dbf"}));
    EXPECT_EQ(readFile(temp + "/GMT0/Acte.dbf"), QByteArray("acte"));

    // A left-over GMT0 is removed and reused; files named GMT1, GMT2 cannot be removed.
    writeFile(temp + "/GMT0/old.txt", "old");
    EXPECT_EQ(backup::CopyToScratch(data, windows), temp + "/GMT0");
    EXPECT_FALSE(QFileInfo::exists(temp + "/GMT0/old.txt"));

    writeFile(temp + "/GMT1", "held");
    writeFile(temp + "/GMT2", "held");
    ASSERT_TRUE(backup::DelDir(temp + "/GMT0"));
    // GMT0 was a folder until the line above; only after its removal can a plain file take the
    // name. With 0, 1 and 2 held, the next number is 3.
    writeFile(temp + "/GMT0", "held");
    EXPECT_EQ(backup::CopyToScratch(data, windows), temp + "/GMT3");
}

TEST_F(FolderOps, ScratchCopyFailsWhenNoGmtFolderIsUsable)
{
    const QString data = folder("Data");
    writeFile(data + "/Acte.dbf", "acte");
    const QString windows = folder("Windows");
    folder("Windows/Temp");
    // Holds the hundred names GMT0 to GMT99; with none of them usable the copy gives up and
    // returns an empty path.
    for (int n = 0; n <= 99; ++n)
        writeFile(windows + QStringLiteral("/Temp/GMT%1").arg(n), "held");
    EXPECT_EQ(backup::CopyToScratch(data, windows), QString());
}

TEST_F(FolderOps, ScratchCopyFailsForAnEmptySourceAndLeavesNoFolder)
{
    const QString windows = folder("Windows");
    EXPECT_EQ(backup::CopyToScratch(folder("Empty"), windows), QString());
    // Temp is made on the way and stays, but no GMT folder is left in it.
    EXPECT_EQ(tree(windows), QStringList{"Temp"});
}

TEST_F(FolderOps, DetachingClearsByte28AndDeletesTheIndexBeside)
{
    const QString data = folder("Data");
    QByteArray header = noise(200, 1);
    // Set to 1 so that the clearing shows; the random bytes around it reveal a write at a wrong
    // place.
    header[28] = 1;
    writeFile(data + "/Acte.dbf", header);
    // Named in capitals, unlike its table: the index is found whatever the case of its letters.
    writeFile(data + "/ACTE.MDX", "index");
    writeFile(data + "/Unitati.mdx", "other index");
    // Five bytes long, so it has no byte 28 to clear. Its index is deleted all the same.
    writeFile(data + "/Mic.dbf", "short");
    writeFile(data + "/Mic.mdx", "index");

    // The last path is an index, not a table, and is left as it is even though it is in the list.
    backup::DetachTables({data + "/Acte.dbf", data + "/Mic.dbf", data + "/Unitati.mdx"});

    QByteArray expected = header;
    expected[28] = 0;
    EXPECT_EQ(readFile(data + "/Acte.dbf"), expected);
    EXPECT_EQ(readFile(data + "/Mic.dbf"), QByteArray("short")) << "not lengthened";
    EXPECT_EQ(tree(data), (QStringList{"Acte.dbf", "Mic.dbf", "Unitati.mdx"}));

    // A table that cannot be opened: nothing happens, its index stays.
    writeFile(data + "/Lipsa.mdx", "index");
    backup::DetachTables({data + "/Lipsa.dbf"});
    // The index goes only once its table could be opened, and the attempt must not create the
    // missing table.
    EXPECT_TRUE(QFileInfo::exists(data + "/Lipsa.mdx"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Lipsa.dbf"));
}

TEST_F(FolderOps, SaveTargetInTheDatabaseFolderIsRecognisedHoweverSpelled)
{
    const QString data = folder("Program/Data");
    const QString local = folder("Local/Data");
    folder("Program/Other");
    ASSERT_TRUE(QFile::link(data, root() + "/DataLink"));
    const QString server = root() + "/Program";
    struct Case
    {
        QString target;
        bool refused;
    };
    // The folder counts as the same through other letter case, a doubled slash, a way back up with
    // ".." or a link, and the local folder is refused too. A sub-folder of it is allowed, and so
    // is Data2, which a plain comparison of prefixes would take for Data.
    const QList<Case> cases = {
        {data + "/copie.slr", true},
        {local + "/copie.slr", true},
        {server + "/DATA/copie.slr", true},
        {data + "//copie.slr", true},
        {server + "/Other/../Data/copie.slr", true},
        {root() + "/DataLink/copie.slr", true},
        {server + "/copie.slr", false},
        {server + "/Other/copie.slr", false},
        {data + "/Sub/copie.slr", false},
        {server + "/Data2/copie.slr", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backup::IsDatabaseFolderTarget(c.target, data, local), c.refused)
            << c.target.toStdString();
}

} // namespace
