// Changes of many records and of several tables, cut short by a power loss after any call of
// the file layer: only what was flushed is sure to be on the disk, any part of the rest may
// be. Each table is left wholly as before or wholly as changed, and a change that returned
// is kept.
#include "PowerLoss.h"
#include "DbfTestSupport.h"
#include "JournalSupport.h"
#include "WorkerProtocol.h"

#include "files/Hooks.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace dbftest;

namespace {

struct PowerCase
{
    const char *name;
    QStringList tables;
    std::function<void(TableStore &, const QStringList &)> change;
    State changed;
    // The tables' journals kept from an earlier change: the new one is written over frames of
    // the old, which torn sectors may leave showing.
    bool kept = false;
};

TEST(PowerLoss, ChangesLeaveTheOldOrTheNewStateAndKeepWhatReturned)
{
    const QStringList unit = {QStringLiteral("Unitati.dbf"), QStringLiteral("Salariati.dbf"),
                              QStringLiteral("CIM.dbf"), QStringLiteral("Acte.dbf")};
    const auto update = [](TableStore &s, const QStringList &t) { rewriteAll(s, t[0], kNewSeq); };
    const auto erase = [](TableStore &s, const QStringList &t) { eraseAll(s, t[0]); };
    const auto eraseUnit = [](TableStore &s, const QStringList &tables) {
        s.begin(tables);
        for (const QString &t : tables)
            eraseAll(s, t);
        s.commit();
    };
    const PowerCase cases[] = {
        {"update", {QStringLiteral("Acte.dbf")}, update, State::Rewritten},
        {"delete", {QStringLiteral("Acte.dbf")}, erase, State::Erased},
        {"unit delete", unit, eraseUnit, State::Erased},
        {"update, journal kept", {QStringLiteral("Acte.dbf")}, update, State::Rewritten, true},
        {"unit delete, journals kept", unit, eraseUnit, State::Erased, true},
    };
    QRandomGenerator random(20261221);
    QTemporaryDir seen;
    QStringList snapshots;
    for (const PowerCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray fixture = fixtureBytes(seen.path());
        QStringList tables;
        for (const QString &name : c.tables) {
            tables << dir.filePath(name);
            writeFile(tables.last(), fixture);
        }
        if (c.kept) {
            TableStore store;
            for (const QString &t : tables)
                rewriteAll(store, t, 0); // the same values again
        }
        PowerLoss disk(dir.path());
        {
            TableStore store;
            c.change(store, tables);
        }
        const int returned = disk.calls();
        disk.stop();
        // What recovery flushes is not in question here; the checks go faster without it.
        files::hooks().fsync = files::hooks().fdatasync = [](int) { return 0; };
        int olds = 0, news = 0;
        for (int cut = 0; cut <= returned; ++cut) {
            for (int draw = 0; draw < 4; ++draw) {
                SCOPED_TRACE(testing::Message() << "power lost after call " << cut << " of "
                                                << returned << ", draw " << draw);
                disk.leaveFolderAsAfter(cut, random);
                const State s = stateOf(tables.first());
                for (const QString &t : tables) {
                    ASSERT_NE(stateOf(t), State::Mixed) << t.toStdString();
                    ASSERT_EQ(stateOf(t), s) << "tables of one change differ";
                }
                ASSERT_TRUE(s == State::Old || s == c.changed);
                if (cut == returned) {
                    ASSERT_EQ(s, c.changed) << "a change that returned was lost";
                }
                (s == State::Old ? olds : news) += 1;
                if (draw == 0) {
                    snapshots << QDir(seen.path())
                                     .filePath(QStringLiteral("%1-%2.dbf").arg(c.name).arg(cut));
                    writeFile(snapshots.last(), readFile(tables.last()));
                }
            }
        }
        std::printf("%s: %d calls; %d losses left the old state, %d the new one\n", c.name,
                    returned, olds, news);
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);
        files::hooks() = files::defaultHooks();
    }
    const QJsonArray peer = peerRows(snapshots);
    ASSERT_EQ(peer.size(), snapshots.size());
    for (int i = 0; i < snapshots.size(); ++i)
        EXPECT_EQ(peer[i].toArray(), liveSeqs(snapshots[i])) << snapshots[i].toStdString();
}

} // namespace
