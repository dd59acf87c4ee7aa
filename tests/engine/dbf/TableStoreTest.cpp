// Finding, caching, changing and packing table files.
#include "DbfTestSupport.h"

#include "engine/dbf/DbfTable.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/TableStore.h"
#include "files/Hooks.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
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

// Bytes 16..19 of the header, little-endian.
quint32 generationOf(const QByteArray &file)
{
    return qFromLittleEndian<quint32>(file.constData() + 16);
}

qsizetype g_largestRead = 0;

ssize_t recordingRead(int fd, void *buf, size_t n, off_t offset)
{
    g_largestRead = std::max(g_largestRead, qsizetype(n));
    return ::pread(fd, buf, n, offset);
}

void expectSamePicture(const TablePtr &got, const TablePtr &fromFile)
{
    const auto &a = dynamic_cast<const DbfTable &>(*got);
    const auto &b = dynamic_cast<const DbfTable &>(*fromFile);
    EXPECT_EQ(a.headerBytes(), b.headerBytes());
    ASSERT_EQ(a.recordCount(), b.recordCount());
    for (int r = 0; r < a.recordCount(); ++r)
        EXPECT_EQ(a.record(r), b.record(r)) << "record " << r;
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
    void TearDown() override { files::hooks() = files::defaultHooks(); }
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
    dbftest::age(m_path, 60);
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
    dbftest::age(m_path, 60);
    const TablePtr first = m_store.read(m_path);
    EXPECT_EQ(m_store.read(m_path), first);
    EXPECT_EQ(m_store.read(m_dir.path() + QStringLiteral("/ACTE.DBF")), first);
}

// Another program changes a record in place: same file, same size.
TEST_F(TableStoreTest, ChangeByAnotherStoreIsNeverHidden)
{
    dbftest::age(m_path, 60);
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
    const timespec stamp = dbftest::modificationTime(m_path);
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 1);
    {
        TableStore other;
        TableWriter w(other, m_path);
        w.overwrite(0, row(88, "acelasi"));
    }
    dbftest::setModificationTime(m_path, stamp);
    EXPECT_EQ(liveIds(m_store.read(m_path)).front(), 88);
}

// A writer starts from the store's picture and leaves it the picture of what it wrote: neither
// reads the file beyond its first bytes, and both are exactly what a fresh read gives.
TEST_F(TableStoreTest, PictureAfterOwnWriteIsTheFile)
{
    const struct
    {
        const char *what;
        std::function<void(TableWriter &)> change;
    } steps[] = {
        {"append", [](TableWriter &w) { w.append(row(6, "nou")); }},
        {"overwrite", [](TableWriter &w) { w.overwrite(2, row(30, "trei")); }},
        {"delete", [](TableWriter &w) { w.markDeleted(1); }},
        {"append, change and delete it",
         [](TableWriter &w) {
             w.append(row(7, "x"));
             const int last = w.current()->recordCount() - 1;
             w.overwrite(last, row(8, "y"));
             EXPECT_EQ(w.current()->value(last, 0), Value::number(8));
             w.markDeleted(last);
         }},
        {"overwrite twice, then delete",
         [](TableWriter &w) {
             w.overwrite(3, row(40, "a"));
             w.overwrite(3, row(41, "b"));
             w.markDeleted(3);
             w.overwrite(4, row(50, "c"));
         }},
        {"many appends",
         [](TableWriter &w) {
             for (int i = 0; i < 40; ++i)
                 w.append(row(100 + i, "m"));
         }},
    };
    // Three rounds: more writers than a picture keeps separate pieces for.
    for (int round = 0; round < 3; ++round) {
        for (const auto &s : steps) {
            SCOPED_TRACE(s.what);
            g_largestRead = 0;
            files::hooks().pread = recordingRead;
            {
                TableWriter w(m_store, m_path);
                s.change(w);
            }
            const TablePtr reopened = m_store.read(m_path);
            files::hooks() = files::defaultHooks();
            EXPECT_LE(g_largestRead, 32) << "the table was read again";
            expectSamePicture(reopened, TableStore().read(m_path));
        }
    }
}

// Pictures made by writers share the records they left alone. Over many writers spread across a
// table of several hundred records (records changed again and again, once each, in runs,
// deleted, appended across the end), each new picture is the file, and every earlier one still
// holds exactly what it held when it was made.
TEST_F(TableStoreTest, EarlierPicturesKeepTheirRecordsThroughLaterChanges)
{
    m_store.begin({m_path}); // one flush for all the appends
    {
        TableWriter w(m_store, m_path);
        for (int id = 6; id <= 700; ++id)
            w.append(row(id, "r"));
    }
    m_store.commit();
    TableStore store; // starts from the file as read
    QRandomGenerator random(20261221);
    std::vector<std::pair<TablePtr, std::vector<QByteArray>>> earlier;
    const auto bytesOf = [](const TablePtr &t) {
        std::vector<QByteArray> records;
        for (int r = 0; r < t->recordCount(); ++r)
            records.push_back(t->record(r).toByteArray());
        return records;
    };
    for (int writer = 0; writer < 60; ++writer) {
        SCOPED_TRACE(writer);
        {
            TableWriter w(store, m_path);
            const int count = w.current()->recordCount();
            const int hot = int(random.bounded(count)); // changed by many writers
            w.overwrite(hot, row(writer, "des"));
            for (int i = int(random.bounded(40)); i > 0; --i) {
                const int r = int(random.bounded(count));
                if (random.bounded(4) == 0)
                    w.markDeleted(r);
                else
                    w.overwrite(r, row(1000 * writer + i, "rar"));
            }
            const int run = int(random.bounded(count - 80)); // a run, in part changed again later
            for (int r = run + int(random.bounded(20)); r < run + 80; ++r)
                w.overwrite(r, row(r, "sir"));
            for (int i = int(random.bounded(3)); i > 0; --i)
                w.append(row(-writer, "nou"));
        }
        const TablePtr now = store.read(m_path);
        expectSamePicture(now, TableStore().read(m_path));
        earlier.emplace_back(now, bytesOf(now));
    }
    for (const auto &[picture, records] : earlier)
        EXPECT_EQ(bytesOf(picture), records);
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
    const QByteArray marked = dbftest::readFile(m_path);
    m_store.pack(m_path);
    EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(TableStore().read(m_path)->recordCount(), 3);

    const QByteArray after = dbftest::readFile(m_path);
    const int headerLength = 32 + 2 * 32 + 1;
    EXPECT_EQ(after.size(), headerLength + 3 * 17 + 1);
    EXPECT_EQ(after.mid(8, 8), before.mid(8, 8));     // lengths, reserved, transaction, encryption
    EXPECT_EQ(after.mid(20, 12), before.mid(20, 12)); // reserved bytes, language byte
    // The write generation goes on through the pack: each writer raised it by one.
    EXPECT_EQ(generationOf(marked), generationOf(before) + 1);
    EXPECT_EQ(generationOf(after), generationOf(marked) + 1);
    EXPECT_EQ(after.mid(32, headerLength - 32), before.mid(32, headerLength - 32));
    EXPECT_EQ(quint8(after[4]), 3);
    EXPECT_EQ(after.back(), char(0x1A));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The deletes' journal stays for the next change, holding none.
    EXPECT_EQ(folder(),
              (QStringList{QStringLiteral(".Log.dbf.4242-0badf00d.tmp"), QStringLiteral("Acte.dbf"),
                           QStringLiteral("Acte.dbf-journal")}));
    EXPECT_FALSE(Journal::pending(m_path));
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
        std::function<void(files::Hooks &)> breakIt;
    } cases[] = {
        {"disk full",
         [](files::Hooks &h) {
             h.pwrite = [](int, const void *, size_t, off_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"flush fails",
         [](files::Hooks &h) {
             h.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"rename fails",
         [](files::Hooks &h) {
             h.rename = [](const char *, const char *) {
                 errno = EACCES;
                 return -1;
             };
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(files::hooks());
        EXPECT_THROW(m_store.pack(m_path), EngineError);
        files::hooks() = files::defaultHooks();
        EXPECT_EQ(dbftest::readFile(m_path), before);
        EXPECT_EQ(folder(),
                  (QStringList{QStringLiteral("Acte.dbf"), QStringLiteral("Acte.dbf-journal")}));
        EXPECT_FALSE(Journal::pending(m_path));
        EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{1, 2, 4, 5}));
    }
}

TEST_F(TableStoreTest, FailedAppendLeavesTheTableReadable)
{
    files::hooks().pwrite = [](int fd, const void *buf, size_t n, off_t off) -> ssize_t {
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
    files::hooks() = files::defaultHooks();
    EXPECT_EQ(liveIds(TableStore().read(m_path)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(liveIds(m_store.read(m_path)), (std::vector<int>{1, 2, 3, 4, 5}));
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
