// Folders: removal that never follows a link, private folders, special files, stale leftovers.
#include "files/Bookkeeping.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/Temporary.h"
#include "files/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void makeLink(const QString &to, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
}

// Sets both times back without following a link, so a link can be aged apart from what it leads
// to.
void age(const QString &path, time_t seconds)
{
    const time_t then = ::time(nullptr) - seconds;
    struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Hidden and System entries are listed too, so dot files, pipes and broken links cannot escape a
// check.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class Folders : public ::testing::Test
{
protected:
    // Some tests replace a hook and may end early; the reset keeps that from reaching the next
    // test.
    void TearDown() override { files::hooks() = files::defaultHooks(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(Folders, RemoveTreeRemovesLinksAsLinks)
{
    const QString victim = path("victim");
    ASSERT_TRUE(QDir().mkpath(victim + "/inner"));
    writePlain(victim + "/precious", "keep");
    writePlain(victim + "/inner/precious", "keep");

    const QString tree = path("GMT0");
    ASSERT_TRUE(QDir().mkpath(tree + "/a/b"));
    writePlain(tree + "/a/b/Acte.dbf", "x");
    writePlain(tree + "/.hidden", "x");
    // One link to a folder and one to a file, both leading out of the tree: a removal that
    // followed either would reach the files in victim.
    makeLink(victim, tree + "/folder-link");
    makeLink(victim + "/precious", tree + "/a/file-link");
    // A pipe has to be unlinked without being opened, since opening it could block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree + "/a/fifo").constData(), 0600), 0);
    files::removeTree(tree);
    EXPECT_FALSE(QFileInfo::exists(tree));

    // The tree itself a link: the link goes, not what it leads to.
    makeLink(victim, path("GMT1"));
    files::removeTree(path("GMT1"));
    EXPECT_FALSE(QFileInfo(path("GMT1")).isSymLink());
    // Both levels of the folder are checked, because a removal that went through the link would
    // have emptied the inner one first.
    EXPECT_EQ(entries(victim), (QStringList{"inner", "precious"}));
    EXPECT_EQ(entries(victim + "/inner"), QStringList{"precious"});

    files::removeTree(path("absent")); // nothing there is not an error
}

TEST_F(Folders, RemoveTreeReportsWhatItCouldNotRemove)
{
    ASSERT_TRUE(QDir().mkpath(path("t/sub")));
    // Every removal fails, so the first entry tried is the one reported. The message names t/sub
    // and not t, because a folder's content goes before the folder itself.
    files::hooks().unlinkat = [](int, const char *, int) {
        errno = EBUSY;
        return -1;
    };
    try {
        files::removeTree(path("t"));
        ADD_FAILURE() << "removed";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.text(),
                  "Cannot remove the folder " + path("t/sub") + ": Device or resource busy");
    }
}

TEST_F(Folders, PrivateFoldersAreTheUsersAlone)
{
    const QString fresh = path("share/Vemora/DataBase");
    files::makePrivateFolder(fresh);
    // The parents that had to be created on the way must be as private as the last folder.
    for (const QString &folder : {path("share"), path("share/Vemora"), fresh}) {
        SCOPED_TRACE(folder.toStdString());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    // An older folder of the user keeps what it was given: it may be shared on purpose.
    ASSERT_TRUE(QDir().mkdir(path("old")));
    // chmod and not the mkdir mode, so that the umask has no say in the starting value.
    ASSERT_EQ(::chmod(QFile::encodeName(path("old")).constData(), 02775), 0);
    files::makePrivateFolder(path("old"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("old")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02775u);

    // A link or a file in its place is refused, and what it leads to is left as it was.
    ASSERT_TRUE(QDir().mkdir(path("target")));
    ASSERT_EQ(::chmod(QFile::encodeName(path("target")).constData(), 0755), 0);
    // The link leads to a folder that would be acceptable by itself, so the refusal can only come
    // from the link.
    makeLink(path("target"), path("planted"));
    EXPECT_THROW(files::makePrivateFolder(path("planted")), files::FileError);
    // Reads the mode through the link's target again: the refusal must come before any change of
    // permissions.
    ASSERT_EQ(::stat(QFile::encodeName(path("target")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    writePlain(path("plain"), "x");
    EXPECT_THROW(files::makePrivateFolder(path("plain")), files::FileError);
}

TEST_F(Folders, SpecialFilesAreRefusedWithoutBlocking)
{
    // Opening a pipe for reading normally waits for a writer, so a plain open would hang the test
    // here instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Vemora.set")).constData(), 0600), 0);
    // A link to a device that never ends. The link is followed, but what it leads to is still
    // checked, and the message names the path that was asked for.
    makeLink(QStringLiteral("/dev/zero"), path("Acte.dbf"));
    for (const QString &name : {QStringLiteral("Vemora.set"), QStringLiteral("Acte.dbf")}) {
        for (int flags : {O_RDONLY, O_RDWR}) {
            try {
                files::File::openRegular(path(name), flags);
                ADD_FAILURE() << "opened " << name.toStdString();
            } catch (const files::FileError &e) {
                EXPECT_EQ(e.text(), "Cannot open " + path(name) + ": Not a regular file");
            }
        }
    }
    writePlain(path("plain"), "x");
    EXPECT_TRUE(files::File::openRegular(path("plain"), O_RDONLY).isOpen());
    // A missing file is not an exception: the result is a File that is not open, with the cause in
    // errno. The errno check has to come next, before another call can change it.
    EXPECT_FALSE(files::File::openRegular(path("absent"), O_RDONLY).isOpen());
    EXPECT_EQ(errno, ENOENT);
}

// A size no memory can hold is an error to report, not an abort.
TEST_F(Folders, AReadTooLargeForMemoryIsAClearError)
{
    writePlain(path("Acte.dbf"), "x");
    const files::File f = files::File::openRegular(path("Acte.dbf"), O_RDONLY);
    // The file holds one byte, so the size asked for is what makes the read fail. About 4.6 *
    // 10^18 bytes on a 64-bit system is beyond what can be allocated.
    const qsizetype huge = std::numeric_limits<qsizetype>::max() / 2;
    try {
        f.readAt(0, huge);
        ADD_FAILURE() << "allocated";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Cannot read %1: Not enough memory for %2 bytes")
                                .arg(path("Acte.dbf"))
                                .arg(huge));
    }
}

TEST_F(Folders, StaleTemporariesAreSweptAndNothingElse)
{
    const struct
    {
        const char *name;
        // Seconds since the last change. A fitting name is swept at 120 and kept at 10, so the age
        // limit lies between the two.
        time_t age;
        // Both name and age must fit: an hour-old .bashrc stays, and so does a temporary name with
        // something added after .tmp.
        bool swept;
    } cases[] = {
        {".Vemora.set.4242-0badf00d.tmp", 120, true},
        {".Acte.dbf.17-00c0ffee.tmp", 3600, true},
        {".Vemora.set.a1B2c3", 120, true}, // an earlier version's settings copy
        {".part-3k2j1", 120, true},        // an earlier version's unpacked part
        {".Vemora.set.4242-0badf00d.tmp.keep", 120, false},
        {".Acte.dbf.17-00c0ffee.tmp-young", 120, false},
        {".Log.dbf.9-12345678.tmp", 10, false}, // may still be written
        {"Acte.dbf", 3600, false},
        {"Vemora.set", 3600, false},
        {".bashrc", 3600, false},
    };
    for (const auto &c : cases) {
        writePlain(path(c.name), "x");
        // Aged after writing, because the write sets the modification time to now.
        age(path(c.name), c.age);
    }
    // A link of that naming is not ours to follow or take.
    writePlain(path("elsewhere"), "keep");
    makeLink(path("elsewhere"), path(".Cor.dbf.1-aaaaaaaa.tmp"));
    // The link itself is made old, so its age cannot be what saves it.
    age(path(".Cor.dbf.1-aaaaaaaa.tmp"), 3600);

    files::removeStaleTemporaries(m_dir.path());
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.swept) << c.name;
    EXPECT_TRUE(QFileInfo(path(".Cor.dbf.1-aaaaaaaa.tmp")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("elsewhere")));
}

// Scratch folders: one in use is never swept, one whose owner was killed is, link or not.
TEST_F(Folders, StaleTemporaryFoldersAreSwept)
{
    const QString parent = path("tmp");
    ASSERT_TRUE(QDir().mkdir(parent));
    // Held by pointer so that the test can end its life at a chosen moment and check the removal.
    auto inUse = std::make_unique<files::TemporaryFolder>(parent);
    writePlain(inUse->path() + "/Acte.dbf", "copy");
    // Old by its time but still locked by its owner, so only the lock keeps it from the sweep.
    age(inUse->path(), 3600);

    const QString killed = parent + "/.work.77-0badf00d.tmp";
    ASSERT_TRUE(QDir().mkpath(killed + "/Temp/GMT0"));
    // The lock file is there but nobody holds a lock on it, which is the state a killed process
    // leaves behind.
    writePlain(killed + "/" + files::TemporaryFolder::lockName(), "");
    writePlain(killed + "/Temp/GMT0/Acte.dbf", "copy");
    const QString unlocked = parent + "/.work.78-0badf00d.tmp"; // killed before its lock
    ASSERT_TRUE(QDir().mkdir(unlocked));
    // Has no lock file either, but is left out of the ageing below: a folder this new may belong
    // to a process that has not locked it yet.
    const QString young = parent + "/.work.79-0badf00d.tmp";
    ASSERT_TRUE(QDir().mkdir(young));
    const QString notOurs = parent + "/.part-3k2j1"; // a file name of ours, not a folder one
    ASSERT_TRUE(QDir().mkdir(notOurs));
    ASSERT_TRUE(QDir().mkdir(path("victim")));
    writePlain(path("victim/precious"), "keep");
    makeLink(path("victim"), parent + "/.work.80-0badf00d.tmp");
    // Done once the folders are filled, since creating an entry updates the modification time of
    // the folder around it.
    for (const QString &old : {killed, unlocked, notOurs})
        age(old, 3600);

    files::removeStaleTemporaries(parent);
    QStringList left = entries(parent);
    // Both lists are sorted the same way because the generated name of the folder in use, and so
    // its place among the others, is not known beforehand.
    left.sort();
    QStringList kept{QFileInfo(inUse->path()).fileName(), ".part-3k2j1", ".work.79-0badf00d.tmp",
                     ".work.80-0badf00d.tmp"};
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_EQ(entries(path("victim")), QStringList{"precious"});

    // The path is copied first, as the object that knows it is gone after reset().
    const QString gone = inUse->path();
    inUse.reset();
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(Folders, TemporaryNamesAreRecognised)
{
    for (const char *target : {"Vemora.set", "Acte.dbf", "copie 2024.slr", "x"}) {
        // temporaryName() gives a full path while isTemporaryName() takes a bare file name, hence
        // the step through QFileInfo.
        const QString name = QFileInfo(files::temporaryName(path(target))).fileName();
        EXPECT_TRUE(files::isTemporaryName(name)) << name.toStdString();
        // The targets' own names must not be recognised, or a sweep could take the user's files.
        EXPECT_FALSE(files::isTemporaryName(target)) << target;
    }
}

} // namespace

namespace {

int refusedRename(const char *, const char *)
{
    errno = EACCES;
    return -1;
}

// A file set aside is moved beside itself and reported once; one that cannot be moved (a user
// who may only read the folder) is reported once however often it is met, and left in place.
TEST_F(Folders, SetAsideMovesAndReportsOnce)
{
    files::takeSetAside();
    const QString planted = path("Acte.dbf-journal");
    writePlain(planted, "planted");
    files::setAside(planted, QStringLiteral("a reason"));
    QList<files::SetAside> notices = files::takeSetAside();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].path, planted);
    EXPECT_TRUE(files::isSetAsideName(QFileInfo(notices[0].movedTo).fileName()));
    EXPECT_EQ(entries(m_dir.path()), QStringList{QFileInfo(notices[0].movedTo).fileName()});

    writePlain(planted, "planted again");
    files::hooks().renameNoReplace = &refusedRename;
    for (int met = 0; met < 3; ++met)
        files::setAside(planted, QStringLiteral("a reason"));
    notices = files::takeSetAside();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].movedTo.isEmpty());
    EXPECT_TRUE(notices[0].reason.contains(QStringLiteral("Permission denied")));
    EXPECT_TRUE(QFile::exists(planted));
}

} // namespace
