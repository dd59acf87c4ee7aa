// Replacement stages planted in a database folder by someone who may create files there: the
// next program on the folder does nothing a stage asks for that reaches past the folder, and
// sets the stage aside for the user to look at.
#include "BackupFixture.h"

#include "backup/FolderReplacement.h"
#include "files/Bookkeeping.h"

#include <QFileInfo>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace backupfixture;

namespace {

using Contents = std::map<QString, QByteArray>;

Contents contents(const QString &folder)
{
    Contents out;
    for (const QString &name : tree(folder)) {
        const QFileInfo entry(folder + "/" + name);
        out[name] = entry.isSymLink() ? "link to " + QFile::encodeName(entry.symLinkTarget())
                    : !entry.isFile() ? QByteArray("special")
                                      : readFile(entry.filePath());
    }
    return out;
}

void chownTree(const QString &path, uid_t uid, gid_t gid)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0);
    if (!QFileInfo(path).isSymLink() && QFileInfo(path).isDir()) {
        for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot))
            chownTree(path + "/" + name, uid, gid);
    }
}

void makeLink(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
}

TEST_F(TempFolder, APlantedStageThatReachesPastTheFolderIsSetAside)
{
    const QString home = folder("home"); // the victim's, beside the shared folder
    const QString data = folder("office/Data");
    const QString stage = data + "/.vemora-replace";
    const struct
    {
        const char *what;
        std::function<void()> plant;
        backup::Interrupted outcome;
    } cases[] = {
        {"a name that is a path",
         [&] {
             QDir().mkpath(stage + "/new");
             QDir().mkpath(data + "/home");
             writeFile(data + "/home/.bashrc", "planted"); // new/../../home/.bashrc
             writeFile(stage + "/journal", "merge\n../../home/.bashrc");
         },
         backup::Interrupted::None},
        {"a link brought in as a table",
         [&] {
             QDir().mkpath(stage + "/new");
             makeLink(home + "/.bashrc", stage + "/new/Acte.dbf");
             writeFile(stage + "/journal", "merge\nActe.dbf");
         },
         backup::Interrupted::None},
        {"an exact switch to no file at all",
         [&] {
             QDir().mkpath(stage + "/new");
             writeFile(stage + "/journal", "exact");
         },
         backup::Interrupted::None},
        {"the stage a link to another folder",
         [&] {
             const QString elsewhere = folder("elsewhere");
             QDir().mkpath(elsewhere + "/new");
             writeFile(elsewhere + "/journal", "exact\nnone.dbf");
             makeLink(elsewhere, stage);
         },
         backup::Interrupted::None},
        {"its previous a FIFO",
         [&] {
             QDir().mkpath(stage);
             ASSERT_EQ(::mkfifo(QFile::encodeName(stage + "/previous").constData(), 0600), 0);
         },
         backup::Interrupted::None},
        // The switch itself stays within the folder and is carried out; the previous files
        // stay in the stage set aside instead of replacing the victim's documents.
        {"its previous the victim's documents",
         [&] {
             QDir().mkpath(stage + "/new");
             QDir().mkpath(stage + "/old");
             writeFile(stage + "/old/Acte.dbf", "old acts");
             writeFile(stage + "/previous", (home + "/Documents").toUtf8());
             writeFile(stage + "/journal", "merge\nActe.dbf");
         },
         backup::Interrupted::Completed},
    };
    const bool asRoot = ::geteuid() == 0;
    for (const bool byAnotherUser : {false, asRoot}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byAnotherUser ? ", by another user" : ""));
            QDir(home).removeRecursively();
            QDir(data).removeRecursively();
            QDir(root() + "/elsewhere").removeRecursively();
            QDir().mkpath(home + "/Documents");
            QDir().mkpath(data);
            writeFile(home + "/.bashrc", "the victim's");
            writeFile(home + "/Documents/cv.odt", "the victim's");
            writeFile(data + "/Acte.dbf", "acts");
            writeFile(data + "/Unitati.dbf", "units");
            files::takeSetAside();
            c.plant();
            if (byAnotherUser) {
                // A member of the office's group, in a folder its owner shared with the group.
                const passwd *other = ::getpwnam("nobody");
                ASSERT_TRUE(other);
                ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 0, other->pw_gid), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 02775), 0);
                chownTree(stage, other->pw_uid, other->pw_gid);
            }
            const Contents victim = contents(home);
            const Contents before = contents(data);

            auto finished = std::async(std::launch::async,
                                       [&] { return backup::FinishInterruptedReplacement(data); });
            ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << "blocked";
            EXPECT_EQ(finished.get(), c.outcome);
            EXPECT_EQ(contents(home), victim);
            EXPECT_FALSE(QFileInfo(stage).exists() || QFileInfo(stage).isSymLink());
            const QStringList aside = QDir(data).entryList(
                {".vemora-replace.rejected-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
            EXPECT_EQ(aside.size(), 1);
            const QList<files::SetAside> notices = files::takeSetAside();
            EXPECT_EQ(notices.size(), 1);
            EXPECT_EQ(notices.value(0).path, stage);
            EXPECT_EQ(QFileInfo(notices.value(0).movedTo).fileName(), aside.value(0));
            // The folder is as it was, but for the set-aside stage.
            Contents now = contents(data);
            std::erase_if(now, [](const auto &e) { return e.first.startsWith(".vemora-replace"); });
            Contents was = before;
            std::erase_if(was, [](const auto &e) { return e.first.startsWith(".vemora-replace"); });
            EXPECT_EQ(now, was);
            // Nothing is left for the next program to trip on.
            EXPECT_EQ(backup::FinishInterruptedReplacement(data), backup::Interrupted::None);
        }
    }
}

} // namespace
