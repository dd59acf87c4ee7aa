// Journals planted beside a table in a folder others may write: none of them is applied, each
// is set aside under a name that says so, and the table reads as it was.
#include "DbfTestSupport.h"
#include "ForgedJournal.h"
#include "JournalSupport.h"
#include "WorkerProtocol.h"

#include "engine/dbf/Journal.h"
#include "files/Bookkeeping.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using namespace dbftest;

namespace {

class PlantedJournal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_fixture = fixtureBytes(m_folder);
        writeFile(m_table, m_fixture);
        files::takeSetAside();
    }

    // The one file the journal was set aside as, and what the user is told of it.
    void expectSetAside(const char *why)
    {
        SCOPED_TRACE(why);
        const QStringList aside =
            QDir(m_folder).entryList({QStringLiteral("Acte.dbf-journal.rejected-*")},
                                     QDir::Files | QDir::System | QDir::Hidden);
        EXPECT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
        const QList<files::SetAside> notices = files::takeSetAside();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0].path, m_journal);
        EXPECT_EQ(QFileInfo(notices[0].movedTo).fileName(), aside.value(0));
        EXPECT_FALSE(notices[0].reason.isEmpty());
    }

    QTemporaryDir m_dir;
    const QString m_folder = m_dir.filePath(QStringLiteral("db"));
    const QString m_table = m_folder + QStringLiteral("/Acte.dbf");
    const QString m_journal = Journal::pathFor(m_table);
    QByteArray m_fixture;
};

// Each asks for a write outside the table as it is: a file named as the marker, a record
// before the header or far past the end, records of another length, a count of records the
// file does not hold.
TEST_F(PlantedJournal, OneThatReachesPastItsTableIsSetAside)
{
    const QString victim = m_dir.filePath(QStringLiteral("important.txt"));
    const QByteArray record = workRecord(0, kNewSeq);
    const struct
    {
        const char *what;
        std::function<void(ForgedJournal &)> forge;
    } cases[] = {
        {"marker named by an absolute path",
         [&](ForgedJournal &j) { j.setName = QFile::encodeName(victim); }},
        {"marker named by a relative path",
         [](ForgedJournal &j) { j.setName = "../important.txt"; }},
        {"record before the header",
         [&](ForgedJournal &j) {
             j.frames = {{0xFFFFFFFFu, record}};
         }},
        {"record far past the end",
         [&](ForgedJournal &j) {
             j.frames = {{0x7FFFFFFFu, record}};
         }},
        {"records of one byte",
         [](ForgedJournal &j) {
             j.recordLength = 1;
             for (quint32 r = 0; r < 500; ++r)
                 j.frames.emplace_back(r, QByteArray("X"));
         }},
        {"count the file does not hold",
         [](ForgedJournal &j) { j.head.replace(4, 4, QByteArray(4, '\xFF')); }},
        {"header of another shape", [](ForgedJournal &j) { j.head[10] = char(j.head[10] + 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(victim, "keep me");
        if (c.forge) {
            ForgedJournal j = ForgedJournal::of(m_table);
            c.forge(j);
            writeFile(m_journal, j.bytes());
        }
        EXPECT_EQ(TableStore().read(m_table)->recordCount(), kRows);
        EXPECT_EQ(readFile(m_table), m_fixture);
        EXPECT_EQ(readFile(victim), "keep me");
        expectSetAside(c.what);
        for (const QString &name : QDir(m_folder).entryList({QStringLiteral("*.rejected-*")}))
            QFile::remove(QDir(m_folder).filePath(name));
    }
}

// A link in the journal's place would have the next change's originals written through it,
// and a FIFO would hold every reader.
TEST_F(PlantedJournal, OneThatIsNoRegularFileIsSetAside)
{
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "keep me");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(m_journal).constData()),
        0);
    {
        TableStore store;
        TableWriter w(store, m_table);
        w.overwrite(0, workRecord(0, kNewSeq));
    }
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_EQ(TableStore().read(m_table)->value(0, 1), Value::number(kNewSeq));
    EXPECT_FALSE(QFileInfo(m_journal).isSymLink());
    expectSetAside("link");

    writeFile(m_table, m_fixture);
    for (const QString &name : QDir(m_folder).entryList({QStringLiteral("Acte.dbf-journal*")}))
        QFile::remove(QDir(m_folder).filePath(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_journal).constData(), 0600), 0);
    auto read =
        std::async(std::launch::async, [&] { return TableStore().read(m_table)->recordCount(); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "blocked";
    EXPECT_EQ(read.get(), kRows);
    expectSetAside("FIFO");
}

// Another user's journal is applied only when that user may write the table: one by a member
// of the office's group who may not write it would put her bytes into it.
TEST_F(PlantedJournal, OneByAUserWhoMayNotWriteTheTableIsSetAside)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as other users";
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody);
    // The planter: a user of the office's group, unknown to the system, who may create files
    // in the shared folder.
    constexpr uid_t kPlanter = 64101;
    constexpr gid_t kOffice = 64100;
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(m_folder).constData(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 02775), 0);

    const QByteArray hers = workRecord(0, 666);
    const struct
    {
        const char *what;
        mode_t tableMode;
        gid_t tableGroup;
        bool planted; // by the planter; else a real journal of nobody's, killed mid-change
        bool applied;
    } cases[] = {
        {"planted beside a table she may not write", 0644, kOffice, true, false},
        {"nobody's, who may write the table through its group", 0664, nobody->pw_gid, false, true},
        {"nobody's, who may not write the table", 0644, nobody->pw_gid, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_journal);
        writeFile(m_table, m_fixture);
        ASSERT_EQ(::chown(QFile::encodeName(m_table).constData(), 0, c.tableGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_table).constData(), c.tableMode), 0);
        if (c.planted) {
            ForgedJournal j = ForgedJournal::of(m_table);
            j.frames = {{0, hers}};
            const QString forged = m_dir.filePath(QStringLiteral("forged"));
            writeFile(forged, j.bytes());
            ASSERT_EQ(::chmod(QFile::encodeName(forged).constData(), 0644), 0);
            QProcess planter;
            planter.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(kPlanter),
                                                      QStringLiteral("--regid=%1").arg(kOffice),
                                                      QStringLiteral("--clear-groups"),
                                                      QStringLiteral("cp"), forged, m_journal});
            ASSERT_TRUE(planter.waitForFinished(30000));
            ASSERT_EQ(planter.exitCode(), 0) << planter.readAllStandardError().toStdString();
        } else {
            const TablePtr t = TableStore().read(m_table);
            {
                Journal hot(m_table, m_fixture, t->header().recordLength);
                hot.save({{0, t->record(0)}});
            }
            QFile table(m_table);
            ASSERT_TRUE(table.open(QIODevice::ReadWrite));
            table.seek(t->header().headerLength);
            table.write(hers); // the change its writer was killed in
            table.close();
            ASSERT_EQ(
                ::chown(QFile::encodeName(m_journal).constData(), nobody->pw_uid, nobody->pw_gid),
                0);
            ASSERT_EQ(::chmod(QFile::encodeName(m_journal).constData(), 0664), 0);
        }
        const QByteArray before = readFile(m_table);
        EXPECT_EQ(TableStore().read(m_table)->recordCount(), kRows);
        if (c.applied) {
            EXPECT_EQ(readFile(m_table), m_fixture);
            EXPECT_FALSE(Journal::pending(m_table));
            for (const files::SetAside &n : files::takeSetAside())
                ADD_FAILURE() << n.reason.toStdString();
        } else {
            EXPECT_EQ(readFile(m_table), before);
            expectSetAside(c.what);
        }
        for (const QString &name : QDir(m_folder).entryList({QStringLiteral("*.rejected-*")}))
            QFile::remove(QDir(m_folder).filePath(name));
    }
}

} // namespace
