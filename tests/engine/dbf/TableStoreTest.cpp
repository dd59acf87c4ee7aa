// Finding, caching, changing and packing table files.
#include "DbfTestSupport.h"

#include "engine/EngineError.h"
#include "engine/FileIo.h"
#include "engine/TableStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace engine;

namespace {

const QList<FieldDef> kFields = {{"ID", FieldType::Numeric, 6}, {"NUME", FieldType::Character, 10}};

QByteArray row(int id, const char *name)
{
    return encodeRecord(kFields, {Value::number(id), Value::text(name)});
}

std::vector<int> liveIds(const TablePtr &t)
{
    std::vector<int> ids;
    for (int r = 0; r < t->recordCount(); ++r) {
        if (!t->isDeleted(r))
            ids.push_back(int(t->value(r, 0).toNumber()));
    }
    return ids;
}

// Moves a file's modification time into the past, as it is for a table nobody touched lately.
void age(const QString &path, int seconds)
{
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec -= seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void setMtime(const QString &path, timespec mtime)
{
    timespec times[2] = {mtime, mtime};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec mtimeOf(const QString &path)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mtim;
}

class TableStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.path() + QStringLiteral("/Acte.dbf");
        m_store.create(m_path, kFields);
        TableWriter w(m_store, m_path);
        for (int id = 1; id <= 5; ++id)
            w.append(row(id, "r"));
    }
    void TearDown() override { fileio::hooks() = fileio::defaultHooks(); }
    QStringList folder() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
    QString m_path;
    TableStore m_store;
};

TEST_F(TableStoreTest, NamesMatchWithoutRegardToCase)
{
    const QString upper = m_dir.path() + QStringLiteral("/LOG.DBF");
    m_store.create(upper, kFields);
    EXPECT_EQ(m_store.resolve(m_dir.path() + QStringLiteral("/Log.dbf")), upper);
    EXPECT_EQ(m_store.resolve(m_dir.path() + QStringLiteral("/ACTE.dbf")), m_path);
    EXPECT_TRUE(m_store.exists(m_dir.path() + QStringLiteral("/acte.DBF")));
    EXPECT_EQ(liveIds(m_store.read(m_dir.path() + QStringLiteral("/ACTE.DBF"))).size(), 5u);

    const QString missing = m_dir.path() + QStringLiteral("/Unitati.dbf");
    EXPECT_EQ(m_store.resolve(missing), missing);
    EXPECT_FALSE(m_store.exists(missing));

    for (const char *variant : {"/Acte.dbf", "/ACTE.DBF", "/acte.dbf"}) {
        try {
            m_store.create(m_dir.path() + QLatin1String(variant), kFields);
            ADD_FAILURE() << "created a second " << variant;
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.text().startsWith(QLatin1String("Table already exists")))
                << e.text().toStdString();
        }
    }
    EXPECT_EQ(folder(), (QStringList{QStringLiteral("Acte.dbf"), QStringLiteral("LOG.DBF")}));
}

TEST_F(TableStoreTest, ExactNameWinsOverCaseVariants)
{
    const QString other = m_dir.path() + QStringLiteral("/ACTE.DBF");
    dbftest::writeFile(other, "not a table");
    EXPECT_EQ(m_store.resolve(m_path), m_path);
    EXPECT_EQ(m_store.resolve(other), other);
}

TEST_F(TableStoreTest, MissingTableIsReported)
{
    const QString missing = m_dir.path() + QStringLiteral("/CIM.dbf");
    for (const auto &attempt : std::initializer_list<std::function<void()>>{
             [&] { m_store.read(missing); }, [&] { TableWriter w(m_store, missing); }}) {
        try {
            attempt();
            ADD_FAILURE() << "opened a missing table";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Table does not exist: ") + missing);
        }
    }
}

TEST_F(TableStoreTest, WritersChangesAreSeenAtOnce)
{
    age(m_path, 60);
    const TablePtr before = m_store.read(m_path);
    {
        TableWriter w(m_store, m_path);
        w.append(row(6, "nou"));
        w.overwrite(0, row(10, "schimbat"));
        w.markDeleted(1);
        // Inside the statement both the writer and reads of the same store see the changes.
        EXPECT_EQ(liveIds(w.current()), (std::vector<int>{10, 3, 4, 5, 6}));
        EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{10, 3, 4, 5, 6}));
    }
    EXPECT_EQ(liveIds(before), (std::vector<int>{1, 2, 3, 4, 5})); // a picture never changes
    const TablePtr after = m_store.read(m_path);
    EXPECT_EQ(liveIds(after), (std::vector<int>{10, 3, 4, 5, 6}));
    EXPECT_EQ(after->value(0, 1), Value::text("schimbat"));
    EXPECT_EQ(liveIds(TableStore().read(m_path)), liveIds(after));
}

TEST_F(TableStoreTest, UnchangedFileIsServedFromMemory)
{
    age(m_path, 60);
    const TablePtr first = m_store.read(m_path);
    EXPECT_EQ(m_store.read(m_path), first);
    EXPECT_EQ(m_store.read(m_dir.path() + QStringLiteral("/ACTE.DBF")), first);
}

// Another program changes a record in place: same file, same size.
TEST_F(TableStoreTest, ChangeByAnotherStoreIsNeverHidden)
{
    age(m_path, 60);
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 1);
    {
        TableStore other;
        TableWriter w(other, m_path);
        w.overwrite(0, row(77, "altul"));
    }
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 77);
}

// A change within the same clock tick as a read leaves time and size as they were; a
// picture read so close to the file's last change must not be trusted.
TEST_F(TableStoreTest, ChangeInTheSameTickIsNeverHidden)
{
    const timespec stamp = mtimeOf(m_path);
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 1);
    {
        TableStore other;
        TableWriter w(other, m_path);
        w.overwrite(0, row(88, "acelasi"));
    }
    setMtime(m_path, stamp);
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 88);
}

TEST_F(TableStoreTest, OneWriterPerTableAndStore)
{
    TableWriter w(m_store, m_path);
    EXPECT_THROW(TableWriter(m_store, m_dir.path() + QStringLiteral("/ACTE.DBF")), EngineError);
    EXPECT_THROW(m_store.pack(m_path), EngineError);
}

TEST_F(TableStoreTest, RecordsOutsideTheTableAreRefused)
{
    TableWriter w(m_store, m_path);
    EXPECT_THROW(w.overwrite(5, row(1, "x")), EngineError);
    EXPECT_THROW(w.markDeleted(-1), EngineError);
    EXPECT_THROW(w.append(row(1, "x").chopped(1)), EngineError);
    EXPECT_THROW(w.current()->value(5, 0), EngineError);
}

TEST_F(TableStoreTest, PackKeepsLiveRecordsInOrder)
{
    const QByteArray before = dbftest::readFile(m_path);
    // What a pack killed before its rename leaves behind; the next pack clears it away.
    dbftest::writeFile(m_dir.path() + QStringLiteral("/.Acte.dbf.4242-0badf00d.tmp"), before);
    dbftest::writeFile(m_dir.path() + QStringLiteral("/.Log.dbf.4242-0badf00d.tmp"), before);
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0640), 0);
    {
        TableWriter w(m_store, m_path);
        w.markDeleted(0);
        w.markDeleted(3);
    }
    m_store.pack(m_path);
    EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(TableStore().read(m_path)->recordCount(), 3);

    const QByteArray after = dbftest::readFile(m_path);
    const int headerLength = 32 + 2 * 32 + 1;
    EXPECT_EQ(after.size(), headerLength + 3 * 17 + 1);
    EXPECT_EQ(after.mid(8, 24), before.mid(8, 24)); // lengths, language byte, reserved bytes
    EXPECT_EQ(after.mid(32, headerLength - 32), before.mid(32, headerLength - 32));
    EXPECT_EQ(quint8(after[4]), 3);
    EXPECT_EQ(after.back(), char(0x1A));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder(), (QStringList{QStringLiteral(".Log.dbf.4242-0badf00d.tmp"),
                                     QStringLiteral("Acte.dbf")}));
}

// A pack that fails at any step leaves the table as it was and no stray file beside it.
TEST_F(TableStoreTest, FailedPackChangesNothing)
{
    {
        TableWriter w(m_store, m_path);
        w.markDeleted(2);
    }
    const QByteArray before = dbftest::readFile(m_path);
    const struct
    {
        const char *what;
        std::function<void(fileio::Hooks &)> breakIt;
    } cases[] = {
        {"disk full",
         [](fileio::Hooks &h) {
             h.pwrite = [](int, const void *, size_t, off_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"flush fails",
         [](fileio::Hooks &h) {
             h.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"rename fails",
         [](fileio::Hooks &h) {
             h.rename = [](const char *, const char *) {
                 errno = EACCES;
                 return -1;
             };
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(fileio::hooks());
        EXPECT_THROW(m_store.pack(m_path), EngineError);
        fileio::hooks() = fileio::defaultHooks();
        EXPECT_EQ(dbftest::readFile(m_path), before);
        EXPECT_EQ(folder(), QStringList{QStringLiteral("Acte.dbf")});
        EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{1, 2, 4, 5}));
    }
}

TEST_F(TableStoreTest, FailedAppendLeavesTheTableReadable)
{
    fileio::hooks().pwrite = [](int fd, const void *buf, size_t n, off_t off) -> ssize_t {
        // The record goes through, the count after it does not.
        if (off == 1) {
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, buf, n, off);
    };
    {
        TableWriter w(m_store, m_path);
        EXPECT_THROW(w.append(row(6, "pierdut")), EngineError);
    }
    fileio::hooks() = fileio::defaultHooks();
    EXPECT_EQ(liveIds(TableStore().read(m_path)), (std::vector<int>{1, 2, 3, 4, 5}));
    // The next append takes the place of the uncounted record.
    {
        TableWriter w(m_store, m_path);
        w.append(row(7, "urmator"));
    }
    const TablePtr t = TableStore().read(m_path);
    EXPECT_EQ(liveIds(t), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(dbftest::readFile(m_path).size(), 32 + 2 * 32 + 1 + 6 * 17 + 1);
}

TEST_F(TableStoreTest, CreateInMissingFolderFails)
{
    EXPECT_THROW(m_store.create(m_dir.path() + QStringLiteral("/nu/exista/T.dbf"), kFields),
                 EngineError);
}

} // namespace
