// Tables that are not plain files, or hold far more bytes than their header counts.
#include "DbfTestSupport.h"

#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "files/Hooks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

const QList<FieldDef> kFields = {{"ID", FieldType::Numeric, 6}};

qsizetype g_largestRead = 0;

ssize_t recordingRead(int fd, void *buf, size_t n, off_t offset)
{
    g_largestRead = std::max(g_largestRead, qsizetype(n));
    return ::pread(fd, buf, n, offset);
}

class SpecialFiles : public ::testing::Test
{
protected:
    void TearDown() override { files::hooks() = files::defaultHooks(); }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

// A FIFO or a device as a table is refused at once, by readers and writers alike; a FIFO
// that blocked would be released after a while so that the test reports it.
TEST_F(SpecialFiles, OnlyRegularFilesAreTables)
{
    const QString fifo = path("Acte.dbf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path("Unitati.dbf");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const struct
    {
        const char *what;
        std::function<void(TableStore &, const QString &)> use;
    } uses[] = {
        {"read", [](TableStore &s, const QString &p) { s.read(p); }},
        {"write", [](TableStore &s, const QString &p) { TableWriter w(s, p); }},
        {"pack", [](TableStore &s, const QString &p) { s.pack(p); }},
    };
    for (const QString &table : {fifo, zero}) {
        for (const auto &u : uses) {
            SCOPED_TRACE(table.toStdString() + " " + u.what);
            auto attempt = std::async(std::launch::async, [&] {
                TableStore store;
                try {
                    u.use(store, table);
                    return QStringLiteral("no error");
                } catch (const EngineError &e) {
                    return e.text();
                }
            });
            if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                ADD_FAILURE() << "blocked";
                ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
            }
            EXPECT_EQ(attempt.get(), "Cannot open " + table + ": Not a regular file");
        }
    }
}

// A sparse file of 3 GB whose header counts 2 records: only those are read.
TEST_F(SpecialFiles, OnlyWhatTheHeaderCountsIsRead)
{
    const QString table = path("Acte.dbf");
    TableStore store;
    store.create(table, kFields);
    {
        TableWriter w(store, table);
        w.append(encodeRecord(kFields, {Value::number(1)}));
        w.append(encodeRecord(kFields, {Value::number(2)}));
    }
    ASSERT_EQ(::truncate(QFile::encodeName(table).constData(), 3LL << 30), 0);
    g_largestRead = 0;
    files::hooks().pread = recordingRead;
    const TablePtr t = TableStore().read(table);
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->value(1, 0), Value::number(2));
    EXPECT_LT(g_largestRead, 4096);

    // A writer after it appends where the counted records end.
    {
        TableWriter w(store, table);
        w.append(encodeRecord(kFields, {Value::number(3)}));
    }
    EXPECT_EQ(TableStore().read(table)->recordCount(), 3);
    EXPECT_LT(g_largestRead, 4096);
}

} // namespace
