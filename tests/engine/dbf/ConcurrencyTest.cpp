// Several processes on one table, and processes killed in the middle of their work.
#include "DbfTestSupport.h"
#include "WorkerProtocol.h"

#include "engine/dbf/EngineError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace dbftest;

namespace {

// Appenders and a process that packs the table over and over, replacing its file each time.
TEST(Concurrency, WritersInSeveralProcessesLoseNothing)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 250;
    QTemporaryDir dir;
    const QString table = dir.path() + QStringLiteral("/Acte.dbf");
    const QString counter = dir.path() + QStringLiteral("/Contor.dbf");
    TableStore store;
    store.create(table, kWorkFields);
    store.create(counter, kCounterFields);
    {
        TableWriter w(store, counter);
        w.append(encodeRecord(kCounterFields, {Value::number(0)}));
    }

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.push_back(std::make_unique<QProcess>());
        workers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        workers.back()->start(
            QStringLiteral(DBF_WORKER),
            {QStringLiteral("append"), table, counter, QString::number(i), QString::number(kEach)});
        ASSERT_TRUE(workers.back()->waitForStarted());
    }
    workers.push_back(std::make_unique<QProcess>());
    workers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    workers.back()->start(QStringLiteral(DBF_WORKER),
                          {QStringLiteral("pack"), table, QStringLiteral("60")});
    ASSERT_TRUE(workers.back()->waitForStarted());
    // Meanwhile every picture this process reads holds whole records only.
    int reads = 0;
    const auto running = [&] {
        for (auto &w : workers) {
            if (w->state() != QProcess::NotRunning && !w->waitForFinished(0))
                return true;
        }
        return false;
    };
    while (running()) {
        const TablePtr t = store.read(table);
        for (int r = 0; r < t->recordCount(); ++r)
            ASSERT_TRUE(isWhole(*t, r)) << "torn record " << r;
        ++reads;
        QThread::msleep(1);
    }
    for (auto &w : workers) {
        ASSERT_TRUE(w->state() == QProcess::NotRunning || w->waitForFinished(30000));
        EXPECT_EQ(w->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(w->exitCode(), 0);
    }

    const TablePtr t = store.read(table);
    QSet<QPair<int, int>> seen;
    for (int r = 0; r < t->recordCount(); ++r) {
        ASSERT_TRUE(isWhole(*t, r));
        seen.insert({int(t->value(r, 0).toNumber()), int(t->value(r, 1).toNumber())});
    }
    EXPECT_EQ(t->recordCount(), kWorkers * kEach);
    for (int w = 0; w < kWorkers; ++w) {
        for (int s = 0; s < kEach; ++s)
            EXPECT_TRUE(seen.contains({w, s})) << "lost append " << w << "/" << s;
    }
    // Every read-modify-write of the counter ran alone.
    EXPECT_EQ(store.read(counter)->value(0, 0), Value::number(kWorkers * kEach));
    EXPECT_GT(reads, 0);
}

// Another workstation changes a record in place within the clock tick of this process's
// picture, which leaves identity, size and time alike (the time is put back to stand for it).
TEST(Concurrency, SameTickChangeByAnotherProcessIsSeen)
{
    const struct
    {
        const char *what;
        bool ownWrite; // the picture is the one this store's writer left, or one it read
        const char *change;
    } cases[] = {
        {"own write, overwrite", true, "777"},
        {"own write, delete", true, "delete"},
        {"read, overwrite", false, "777"},
        {"read, delete", false, "delete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString table = dir.path() + QStringLiteral("/Acte.dbf");
        TableStore store;
        store.create(table, kWorkFields);
        {
            TableStore other;
            TableWriter w(c.ownWrite ? store : other, table);
            for (int seq = 0; seq < 3; ++seq)
                w.append(workRecord(0, seq));
        }
        const TablePtr before = store.read(table);
        ASSERT_EQ(before->recordCount(), 3);
        ASSERT_EQ(store.read(table), before); // kept: the check below is the cache's
        const timespec tick = modificationTime(table);
        const qsizetype size = readFile(table).size();

        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(DBF_WORKER),
                {QStringLiteral("change"), table, QStringLiteral("1"), QLatin1String(c.change)});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0);
        setModificationTime(table, tick);
        ASSERT_EQ(readFile(table).size(), size);

        const auto expectChanged = [&](const TablePtr &t) {
            if (QByteArray(c.change) == "delete")
                EXPECT_TRUE(t->isDeleted(1));
            else
                EXPECT_EQ(t->value(1, 1), Value::number(777));
        };
        expectChanged(store.read(table));
        EXPECT_FALSE(before->isDeleted(1)); // a picture never changes
        EXPECT_EQ(before->value(1, 1), Value::number(1));
        // A writer of this store starts from the changed file too.
        {
            TableWriter w(store, table);
            expectChanged(w.current());
            w.append(workRecord(0, 3));
        }
        const TablePtr last = TableStore().read(table);
        ASSERT_EQ(last->recordCount(), 4);
        expectChanged(last);
    }
}

// Reads what the worker reported until it is gone; only whole lines count.
void collect(QProcess &p, QByteArray &pending, QSet<int> &appended, QSet<int> &deleted, int &lines)
{
    pending += p.readAllStandardOutput();
    qsizetype nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(nl);
        pending.remove(0, nl + 1);
        ++lines;
        if (line.startsWith("A "))
            appended.insert(line.mid(2).toInt());
        else if (line.startsWith("D "))
            deleted.insert(line.mid(2).toInt());
    }
}

// Checks the table after a worker died: it opens, every record is whole, no record is there
// twice, every append and deletion the worker reported is in it.
void expectEveryReportedChange(const QString &table, const QSet<int> &appended,
                               const QSet<int> &deleted)
{
    TablePtr t;
    try {
        t = TableStore().read(table);
    } catch (const EngineError &e) {
        FAIL() << "table unreadable after a kill: " << e.text().toStdString();
    }
    QSet<int> live, dead;
    for (int r = 0; r < t->recordCount(); ++r) {
        ASSERT_TRUE(isWhole(*t, r)) << "torn record " << r;
        const int seq = int(t->value(r, 1).toNumber());
        ASSERT_FALSE(live.contains(seq) || dead.contains(seq)) << "record twice: " << seq;
        (t->isDeleted(r) ? dead : live).insert(seq);
    }
    // Every third record is deleted after it is reported; a kill before that report leaves
    // it either way, and a later pack may remove it.
    for (const int seq : appended) {
        if (deleted.contains(seq)) {
            EXPECT_FALSE(live.contains(seq)) << "deletion lost: " << seq;
        } else if (seq % 3 != 0) {
            EXPECT_TRUE(live.contains(seq)) << "append lost: " << seq;
        }
    }
}

// Real kills at random moments.
TEST(Concurrency, KilledWriterLeavesEveryReturnedChange)
{
    QTemporaryDir dir;
    const QString table = dir.path() + QStringLiteral("/Log.dbf");
    TableStore().create(table, kWorkFields);
    QSet<int> appended, deleted;
    QRandomGenerator random(20261220);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(DBF_WORKER),
                {QStringLiteral("churn"), table, QString::number(round * 100000)});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray pending;
        int lines = 0;
        const int target = random.bounded(1, 60);
        while (lines < target && p.state() == QProcess::Running) {
            p.waitForReadyRead(5000);
            collect(p, pending, appended, deleted, lines);
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "the worker stopped by itself";
        QThread::usleep(random.bounded(3000));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(5000));
        collect(p, pending, appended, deleted, lines);
        expectEveryReportedChange(table, appended, deleted);
    }
    EXPECT_FALSE(appended.isEmpty());
}

// The live rows of each table file, in record order, as the engine and both peer readers
// see them: dbfread reads up to the end mark, python3-dbf goes by the header's count.
void expectPeersSeeTheEngineRows(const QStringList &paths)
{
    const QByteArray out = runPython(R"(
import json, sys, dbf
from dbfread import DBF
seen = []
for path in sys.argv[1:]:
    marked = [int(r['SEQ']) for r in DBF(path, encoding='cp1250')]
    t = dbf.Table(path)
    t.open(mode=dbf.READ_ONLY)
    counted = [int(r.seq) for r in t if not dbf.is_deleted(r)]
    t.close()
    seen.append([marked, counted])
print(json.dumps(seen))
)",
                                     paths);
    const QJsonArray seen = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(seen.size(), paths.size()) << out.toStdString();
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const TablePtr t = TableStore().read(paths[i]);
        QJsonArray ours;
        for (int r = 0; r < t->recordCount(); ++r) {
            if (!t->isDeleted(r))
                ours.append(int(t->value(r, 1).toNumber()));
        }
        EXPECT_EQ(seen[i].toArray()[0].toArray(), ours) << "dbfread";
        EXPECT_EQ(seen[i].toArray()[1].toArray(), ours) << "python3-dbf";
    }
}

// The worker dies at each write, flush and rename in turn, in the middle of a write where
// there is one: between a record and its count, inside a pack, before its rename. Each
// state left behind is read by the peers too.
TEST(Concurrency, DeathAtEveryWriteLeavesEveryReturnedChange)
{
    QTemporaryDir dir;
    const QString table = dir.path() + QStringLiteral("/Acte.dbf");
    TableStore().create(table, kWorkFields);
    QSet<int> appended, deleted;
    QStringList states;
    for (int dieAt = 1; dieAt <= 48; ++dieAt) {
        SCOPED_TRACE(dieAt);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(DBF_WORKER),
                {QStringLiteral("churn"), table, QString::number(dieAt * 1000),
                 QString::number(dieAt)});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        QByteArray pending;
        int lines = 0;
        collect(p, pending, appended, deleted, lines);
        expectEveryReportedChange(table, appended, deleted);
        states.append(dir.filePath(QStringLiteral("state%1.dbf").arg(dieAt)));
        writeFile(states.last(), readFile(table));
    }
    EXPECT_FALSE(appended.isEmpty());
    expectPeersSeeTheEngineRows(states);
}

} // namespace
