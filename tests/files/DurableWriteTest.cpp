// Replacing and creating files: every injected failure leaves the old bytes and no stray file.
#include "FileFaults.h"
#include "files/FileError.h"
#include "files/Files.h"

#include "files/Hooks.h"
#include "files/NewFile.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Goes through QFile and not the file layer, so preparing a test does not depend on the code being
// tested. A failed ASSERT here leaves only this helper; the calling test runs on.
void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type that
    // st_mode also carries.
    return st.st_mode & 07777;
}

// Hidden entries are included because the temporary files start with a dot; without that flag a
// leftover would go unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class DurableWrite : public ::testing::Test
{
protected:
    // The hooks are shared by all tests in the process. Resetting them here also covers a test
    // that an ASSERT ended early.
    void TearDown() override { files::hooks() = files::defaultHooks(); }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

TEST_F(DurableWrite, EveryFailedStepKeepsTheOldBytesAndLeavesNothing)
{
    const QString target = path("Vemora.set");
    writePlain(target, "[INDEX]\r\nIDUNIT=5\r\n");
    for (const filefaults::Fault &b : filefaults::durableWriteFaults()) {
        SCOPED_TRACE(b.what);
        // Changes one call only; the others stay plain, so the write fails at exactly this step.
        b.apply(files::hooks());
        try {
            files::replaceFile(target, "[INDEX]\r\nIDUNIT=900\r\n");
            ADD_FAILURE() << "the write went through";
        } catch (const files::FileError &e) {
            // The text must end with the system's reason and name the target, not the temporary
            // file that the failing call may have been working on.
            EXPECT_TRUE(e.text().endsWith(QLatin1String(b.reason))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("Vemora.set"))) << e.text().toStdString();
        }
        // Put back before the checks and the next round; otherwise the faults would pile up and an
        // earlier step would hide a later one.
        files::hooks() = files::defaultHooks();
        EXPECT_EQ(readFile(target), "[INDEX]\r\nIDUNIT=5\r\n");
        // The target being the only entry shows that the temporary file was removed, even when the
        // failing step was its own close or rename.
        EXPECT_EQ(entries(m_dir.path()), QStringList{"Vemora.set"});
    }
}

TEST_F(DurableWrite, ReplacesAFileAndFlushesBeforeAndAfterTheRename)
{
    // Static, so that the lambdas below can reach it without a capture. It outlives the test,
    // hence the clear() before use.
    static std::vector<std::string> calls;
    calls.clear();
    files::hooks().fsync = [](int fd) {
        struct stat st;
        ::fstat(fd, &st);
        // Both flushes arrive through the same hook; the type of the descriptor tells the file
        // from its folder.
        calls.push_back(S_ISDIR(st.st_mode) ? "fsync folder" : "fsync file");
        return ::fsync(fd);
    };
    files::hooks().rename = [](const char *from, const char *to) {
        calls.push_back("rename");
        return ::rename(from, to);
    };
    const QString target = path("report.xls");
    writePlain(target, "old");
    files::replaceFile(target, "new");
    EXPECT_EQ(readFile(target), "new");
    // The order is the point. The content must be on disk before the name leads to it, or a crash
    // could leave the name on an incomplete file; the folder is flushed last so that the rename
    // itself lasts.
    EXPECT_EQ(calls, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(entries(m_dir.path()), QStringList{"report.xls"});
}

TEST_F(DurableWrite, NewFileIsInvisibleUntilCommittedAndGoneWhenDropped)
{
    const QString target = path("copie.slr");
    writePlain(target, "earlier archive");
    {
        files::NewFile file(target, files::Permissions::Private);
        file.write("part one, ");
        file.write(QByteArray("part two"));
        EXPECT_EQ(readFile(target), "earlier archive");
        // Being written: locked, so no sweep takes it even once it is old.
        const QStringList now = entries(m_dir.path());
        // An ASSERT, because the next lines index into the list. The temporary name starts with a
        // dot and so sorts before copie.slr.
        ASSERT_EQ(now.size(), 2);
        const QString temporary = m_dir.filePath(now[0]);
        EXPECT_TRUE(files::isTemporaryName(now[0])) << now[0].toStdString();
        // Sets access and modification time an hour back, so age alone would make the file stale
        // and only its lock can hold off the sweep.
        struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(temporary).constData(), old, 0), 0);
        files::removeStaleTemporaries(m_dir.path());
        EXPECT_EQ(entries(m_dir.path()).size(), 2);
    }
    // The block ended without commit(), so the destructor has dropped the temporary file and the
    // earlier archive stands.
    EXPECT_EQ(readFile(target), "earlier archive");
    EXPECT_EQ(entries(m_dir.path()), QStringList{"copie.slr"});

    files::NewFile file(target, files::Permissions::Private);
    file.write("complete");
    file.commit();
    EXPECT_EQ(readFile(target), "complete");
    EXPECT_EQ(entries(m_dir.path()), QStringList{"copie.slr"});
}

TEST_F(DurableWrite, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    const QString elsewhere = path("elsewhere");
    writePlain(elsewhere, "not to be touched");
    const QString target = path("Vemora.set");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(target).constData()),
        0);
    // A rename over a link replaces the link itself, whereas opening the target for writing would
    // have followed it and changed the other file.
    files::replaceFile(target, "settings");
    EXPECT_EQ(readFile(elsewhere), "not to be touched");
    EXPECT_EQ(readFile(target), "settings");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
}

TEST_F(DurableWrite, CommitIfAbsentNeverReplaces)
{
    const QString target = path("Acte.dbf");
    {
        files::NewFile file(target);
        file.write("first");
        EXPECT_TRUE(file.commitIfAbsent());
    }
    files::NewFile second(target);
    second.write("second");
    EXPECT_FALSE(second.commitIfAbsent());
    EXPECT_EQ(readFile(target), "first");
    // The second file is still in scope here, so the refused commit must have removed its
    // temporary file already, without waiting for the destructor.
    EXPECT_EQ(entries(m_dir.path()), QStringList{"Acte.dbf"});
}

// Permissions a written file ends with, by where it is written and what was there.
TEST_F(DurableWrite, PermissionsFollowTheFolderUnlessPrivate)
{
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // Set with chmod because the mode given at creation would be cut by the umask. Group write and
    // setgid make this the shared folder of the cases.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02775), 0);
    // Fixes the umask so that the expected modes do not depend on who runs the test: a new file in
    // the shared folder gets 0666 without 022, which is 0644.
    const mode_t mask = ::umask(022);
    const struct
    {
        const char *what;
        QString target;
        int existing; // -1: no file before
        files::Permissions permissions;
        // Under FolderDefault a replaced file keeps its mode, even 0664, which the umask would
        // have cut to 0644. Private gives 0600 whatever was there. The temporary folder itself is
        // open to its owner only, so a new file in it gets 0600 too.
        mode_t expected;
    } cases[] = {
        {"new, in a private folder", path("a"), -1, files::Permissions::FolderDefault, 0600},
        {"new, in a shared folder", shared + "/a", -1, files::Permissions::FolderDefault, 0644},
        {"replaced, shared folder", shared + "/b", 0664, files::Permissions::FolderDefault, 0664},
        {"replaced, own mode kept", path("b"), 0640, files::Permissions::FolderDefault, 0640},
        {"new archive, shared folder", shared + "/c", -1, files::Permissions::Private, 0600},
        {"replaced archive", shared + "/d", 0644, files::Permissions::Private, 0600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.existing >= 0) {
            writePlain(c.target, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(c.target).constData(), mode_t(c.existing)), 0);
        }
        files::replaceFile(c.target, "new", c.permissions);
        EXPECT_EQ(modeOf(c.target), c.expected);
    }
    ::umask(mask);
}

} // namespace
