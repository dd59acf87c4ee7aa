// Changes of many records and of several tables, cut short by a kill at any write, flush,
// rename or removal: each table is left wholly as before or wholly as changed.
#include "DbfTestSupport.h"
#include "JournalSupport.h"
#include "WorkerProtocol.h"

#include "engine/dbf/EngineError.h"
#include "engine/dbf/Journal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace engine;
using namespace dbftest;

namespace {

struct KillCase
{
    const char *name;
    QStringList tables; // changed by the worker, in one transaction when more than one
    QStringList arguments;
    State changed;
};

TEST(Journal, KilledChangesLeaveTheOldOrTheNewState)
{
    QTemporaryDir dir;
    const QByteArray fixture = fixtureBytes(dir.path());
    const QString one = dir.filePath(QStringLiteral("Acte.dbf"));
    const QStringList unit = {
        dir.filePath(QStringLiteral("Unitati.dbf")), dir.filePath(QStringLiteral("Salariati.dbf")),
        dir.filePath(QStringLiteral("CIM.dbf")), dir.filePath(QStringLiteral("Acte.dbf"))};
    const KillCase cases[] = {
        {"update",
         {one},
         {QStringLiteral("rewrite"), one, QString::number(kNewSeq)},
         State::Rewritten},
        {"delete", {one}, {QStringLiteral("erase"), one}, State::Erased},
        {"unit delete", unit, {QStringLiteral("erase-all")}, State::Erased},
    };
    QRandomGenerator random(20261221);
    QStringList snapshots;
    for (const KillCase &c : cases) {
        SCOPED_TRACE(c.name);
        int olds = 0, news = 0;
        for (int run = 0; run < 120; ++run) {
            SCOPED_TRACE(run);
            for (const QString &t : c.tables)
                writeFile(t, fixture);
            // Past the calls a whole change makes, the worker finishes.
            const QString dieAt =
                QString::number(random.bounded(1, 24 + 4 * kRows * int(c.tables.size())));
            QStringList args = c.arguments;
            if (c.tables.size() > 1)
                args << dieAt << c.tables;
            else
                args << dieAt;
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QStringLiteral(DBF_WORKER), args);
            ASSERT_TRUE(p.waitForFinished(20000));
            State seen = State::Mixed;
            for (const QString &t : c.tables) {
                const State s = stateOf(t);
                ASSERT_NE(s, State::Mixed) << t.toStdString();
                if (t != c.tables.first()) {
                    ASSERT_EQ(s, seen) << "tables of one transaction differ";
                }
                seen = s;
            }
            ASSERT_TRUE(seen == State::Old || seen == c.changed);
            (seen == State::Old ? olds : news) += 1;
            EXPECT_FALSE(leftovers(dir.path(), false));
            snapshots << dir.filePath(QStringLiteral("seen-%1-%2.dbf").arg(c.name).arg(run));
            writeFile(snapshots.last(), readFile(c.tables.last()));
        }
        std::printf("%s: %d runs left the old state, %d the new one\n", c.name, olds, news);
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);
    }
    const QJsonArray peer = peerRows(snapshots);
    ASSERT_EQ(peer.size(), snapshots.size());
    for (int i = 0; i < snapshots.size(); ++i)
        EXPECT_EQ(peer[i].toArray(), liveSeqs(snapshots[i])) << snapshots[i].toStdString();
}

// Statements of a transaction are undone together, and committed together.
TEST(Journal, TransactionRollsBackOrCommitsEveryTable)
{
    QTemporaryDir dir;
    const QByteArray fixture = fixtureBytes(dir.path());
    const QString a = dir.filePath(QStringLiteral("Salariati.dbf"));
    const QString b = dir.filePath(QStringLiteral("CIM.dbf"));
    const QString outside = dir.filePath(QStringLiteral("Acte.dbf"));
    writeFile(a, fixture);
    writeFile(b, fixture);
    writeFile(outside, fixture);
    // Rollback goes first: it leaves both files with their old rows, which the commit round then
    // starts from.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        TableStore store;
        store.begin({b, a});
        {
            TableWriter w(store, a);
            w.overwrite(3, workRecord(3, kNewSeq));
            w.markDeleted(5);
            w.append(workRecord(kRows, kNewSeq));
        }
        {
            // Row 0 is touched twice. Rollback must bring back the live original and not the
            // deleted row in between; commit must leave it live with sequence 7.
            TableWriter w(store, b);
            w.markDeleted(0);
            w.overwrite(0, workRecord(0, kNewSeq)); // the journal keeps the first original
        }
        EXPECT_EQ(store.read(a)->recordCount(), kRows + 1); // the transaction's own view
        // A table not named in begin cannot be written while the transaction is open.
        EXPECT_THROW(TableWriter(store, outside), EngineError);
        commit ? store.commit() : store.rollback();
        EXPECT_FALSE(leftovers(dir.path()));
        const TablePtr ta = TableStore().read(a);
        const TablePtr tb = TableStore().read(b);
        if (!commit) {
            EXPECT_EQ(stateOf(a), State::Old);
            EXPECT_EQ(stateOf(b), State::Old);
            EXPECT_EQ(peerRows({a})[0].toArray(), liveSeqs(a));
            continue;
        }
        ASSERT_EQ(ta->recordCount(), kRows + 1);
        EXPECT_EQ(ta->value(3, 1), Value::number(kNewSeq));
        EXPECT_TRUE(ta->isDeleted(5));
        EXPECT_FALSE(tb->isDeleted(0));
        EXPECT_EQ(tb->value(0, 1), Value::number(kNewSeq));
    }
}

// A journal left beside a table that was since replaced by another file (a restore) is
// cleared away without touching the new file.
TEST(Journal, JournalOfAReplacedFileIsOnlyCleared)
{
    QTemporaryDir dir;
    const QByteArray fixture = fixtureBytes(dir.path());
    const QString table = dir.filePath(QStringLiteral("Acte.dbf"));
    writeFile(table, fixture);
    {
        // The journal object ends with its record saved and nothing cleared. Were it applied to
        // the new file, row 0 would read 7, giving 39 old rows and 1 rewritten, which stateOf
        // calls Mixed.
        const TablePtr t = TableStore().read(table);
        Journal hot(table, fixture, t->header().recordLength);
        hot.save({{0, workRecord(0, kNewSeq)}}); // bytes this file never had
    }
    // The new file holds the same bytes as the old, so content cannot tell them apart. Both exist
    // at once before the removal, so they cannot share an inode.
    const QString incoming = dir.filePath(QStringLiteral("incoming.dbf"));
    writeFile(incoming, fixture);
    ASSERT_TRUE(QFile::remove(table));
    ASSERT_TRUE(QFile::rename(incoming, table));
    EXPECT_EQ(stateOf(table), State::Old);
    EXPECT_FALSE(leftovers(dir.path()));
}

// Two programs taking the same two tables named in opposite orders: the locks are taken in
// one order, so both finish.
TEST(Journal, TransactionsInOppositeOrderDoNotDeadlock)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("Acte.dbf"));
    const QString b = dir.filePath(QStringLiteral("Unitati.dbf"));
    TableStore().create(a, kWorkFields);
    TableStore().create(b, kWorkFields);
    QProcess one, two;
    one.start(QStringLiteral(DBF_WORKER), {QStringLiteral("pair"), a, b, QStringLiteral("40")});
    two.start(QStringLiteral(DBF_WORKER), {QStringLiteral("pair"), b, a, QStringLiteral("40")});
    // A deadlock would show as a wait that runs out. Each worker adds 40 records to each table,
    // hence 80 in both.
    ASSERT_TRUE(one.waitForFinished(60000));
    ASSERT_TRUE(two.waitForFinished(60000));
    EXPECT_EQ(one.exitCode(), 0);
    EXPECT_EQ(two.exitCode(), 0);
    EXPECT_EQ(TableStore().read(a)->recordCount(), 80);
    EXPECT_EQ(TableStore().read(b)->recordCount(), 80);
}

} // namespace
