// The derived data a session carries from picture to picture after its own writes must equal
// what a fresh reading of the same picture works out, whatever mix of our writes and another
// program's came before; so must the orders kept beside the table, which a fresh process
// begins from only after our own writes.
#include "engine/dbf/DbfTable.h"
#include "engine/dbf/Parallel.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/PictureCache.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

using engine::sql::PictureData;

// Another program writing the table: python3-dbf, one command a line. It waits a little
// before each, as another workstation would not write in the same instant as ours.
class PeerWriter
{
public:
    explicit PeerWriter(const QString &path)
    {
        m_python.start(QStringLiteral(VEMORA_PYTHON),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
        m_python.waitForStarted();
    }
    ~PeerWriter()
    {
        m_python.closeWriteChannel();
        m_python.waitForFinished(10000);
    }

    // Returns what the peer answered: "ok" once the table is closed again.
    QString run(const QString &command)
    {
        m_python.write((command + QLatin1Char('\n')).toLatin1());
        m_python.waitForBytesWritten(10000);
        while (!m_python.canReadLine()) {
            if (!m_python.waitForReadyRead(30000))
                return QStringLiteral("no answer: ") +
                       QString::fromUtf8(m_python.readAllStandardError());
        }
        return QString::fromLatin1(m_python.readLine()).trimmed();
    }

private:
    static constexpr const char *kScript =
        "import dbf, sys, time, datetime\n"
        "for line in sys.stdin:\n"
        "    op, *a = line.split()\n"
        "    time.sleep(0.02)\n"
        "    t = dbf.Table(sys.argv[1], codepage='cp1250')\n"
        "    t.open(dbf.READ_WRITE)\n"
        "    if op == 'append':\n"
        "        t.append((int(a[0]), int(a[1]), datetime.date(2020, 1, 1) + "
        "datetime.timedelta(days=int(a[2])), a[3]))\n"
        "    else:\n"
        "        for r in t:\n"
        "            if not dbf.is_deleted(r) and r.id == int(a[0]):\n"
        "                if op == 'delete':\n"
        "                    dbf.delete(r)\n"
        "                else:\n"
        "                    with r:\n"
        "                        r.k = int(a[1])\n"
        "    t.close()\n"
        "    print('ok', flush=True)\n";
    QProcess m_python;
};

bool sameNumbers(const std::vector<double> &a, const std::vector<double> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return (std::isnan(x) && std::isnan(y)) || x == y;
    });
}

enum Field
{
    Id,
    Key,
    Day,
    Name
};
const std::vector<PictureData::Order> kOrders = {
    {{Key, false}, {Day, false}}, {{Name, true}, {Id, false}}, {{Day, true}}};
// The orders whose ranks are asked for; the others are only shown in order, and carried
// without ranks.
constexpr size_t kRankedOrders = 2;

// Everything statements derive from a picture, asked for so that the next picture has it all
// to carry.
void derive(PictureData &data)
{
    data.live();
    data.texts(Name);
    for (int f : {Id, Key, Day}) {
        data.numbers(f);
        data.extreme(f, true);
    }
    for (size_t i = 0; i < kOrders.size(); ++i) {
        if (i < kRankedOrders)
            data.ranks(kOrders[i]);
        else
            data.places(kOrders[i]);
    }
}

void expectSame(PictureData &carried, PictureData &fresh, const std::string &step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(carried.live(), fresh.live());
    EXPECT_EQ(carried.texts(Name), fresh.texts(Name));
    for (int f : {Id, Key, Day}) {
        EXPECT_TRUE(sameNumbers(carried.numbers(f), fresh.numbers(f))) << "field " << f;
        EXPECT_EQ(carried.recordsIn(f, {}), fresh.recordsIn(f, {})) << "field " << f;
        for (bool largest : {false, true})
            EXPECT_TRUE(sameNumbers({carried.extreme(f, largest)}, {fresh.extreme(f, largest)}))
                << "field " << f;
    }
    for (double k = -1; k <= 12; ++k) {
        const auto [a, b] = carried.equal(Key, k);
        const auto [c, d] = fresh.equal(Key, k);
        EXPECT_EQ(std::vector(a, b), std::vector(c, d)) << "key " << k;
    }
    EXPECT_EQ(carried.countIn(Day, {100, true, 200, false}),
              fresh.countIn(Day, {100, true, 200, false}));
    for (size_t i = 0; i < kOrders.size(); ++i) {
        EXPECT_EQ(carried.places(kOrders[i]), fresh.places(kOrders[i])) << "order " << i;
        if (i < kRankedOrders) {
            EXPECT_EQ(carried.ranks(kOrders[i]), fresh.ranks(kOrders[i])) << "order " << i;
        }
    }
}

class DerivedData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.path() + QStringLiteral("/T.dbf");
        run(QStringLiteral("CREATE TABLE \"%1\" (ID DECIMAL(6,0), K DECIMAL(4,0), D DATE, "
                           "NAME CHAR(8))")
                .arg(m_path));
        for (int i = 0; i < 40; ++i)
            insert();
    }

    // What a fresh process begins from, checked against what it works out: whether it found
    // the kept orders holding.
    bool keptHoldsFor(const engine::TablePtr &now, const std::string &what)
    {
        engine::TableStore store;
        engine::sql::PictureCache pictures(&store);
        const engine::TablePtr seen = store.read(m_path);
        const std::shared_ptr<PictureData> kept = pictures.of(seen);
        if (kept->orderCount() == 0)
            return false;
        EXPECT_EQ(seen->headerBytes(), now->headerBytes()) << what;
        PictureData fresh(*seen);
        EXPECT_EQ(kept->live(), fresh.live()) << what;
        for (size_t i = 0; i < kOrders.size(); ++i) {
            EXPECT_TRUE(kept->hasOrder(kOrders[i])) << what << ", order " << i;
            EXPECT_EQ(kept->places(kOrders[i]), fresh.places(kOrders[i]))
                << what << ", order " << i;
        }
        return true;
    }

    int run(const QString &statement)
    {
        return engine::sql::runChange(engine::sql::parse(statement.toLatin1()), m_store,
                                      m_pictures);
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Nulls, blank dates, repeated keys and names: what ties and Null ordering are made of.
    QString row()
    {
        const QString key = pick(8) == 0 ? QStringLiteral("NULL") : QString::number(pick(12));
        const QString day =
            pick(6) == 0 ? QString() : QDate(2020, 1, 1).addDays(pick(300)).toString("dd.MM.yyyy");
        return QStringLiteral("%1, %2, \"%3\", \"n%4\"").arg(m_nextId).arg(key, day).arg(pick(9));
    }

    void insert()
    {
        run(QStringLiteral("INSERT INTO \"%1\" (ID, K, D, NAME) VALUES (%2)").arg(m_path, row()));
        ++m_nextId;
    }

    int anyId() { return 1 + pick(m_nextId - 1); }

    QTemporaryDir m_dir;
    QString m_path;
    engine::TableStore m_store;
    engine::sql::PictureCache m_pictures{&m_store};
    std::mt19937 m_random{20261221};
    int m_nextId = 1;
};

TEST_F(DerivedData, CarriedAfterOurWritesEqualsAFreshReadingAfterAnyMixOfWriters)
{
    PeerWriter peer(m_path);
    const QString t = QLatin1Char('"') + m_path + QLatin1Char('"');
    struct Kind
    {
        const char *name;
        bool ours; // the next picture is made from the last one, not read again
        std::function<void()> write;
    };
    const std::vector<Kind> kinds = {
        {"insert", true, [&] { insert(); }},
        {"update a key", true,
         [&] {
             run(QStringLiteral("UPDATE %1 SET K=%2 WHERE ID=%3")
                     .arg(t)
                     .arg(pick(12))
                     .arg(anyId()));
         }},
        {"update a key range to Null", true,
         [&] {
             run(QStringLiteral("UPDATE %1 SET K=NULL, NAME=\"z\" WHERE K>=%2 AND K<%3")
                     .arg(t)
                     .arg(pick(12))
                     .arg(pick(12)));
         }},
        {"update dates", true,
         [&] {
             run(QStringLiteral("UPDATE %1 SET D=\"%2\" WHERE K=%3")
                     .arg(t, QDate(2020, 1, 1).addDays(pick(300)).toString("dd.MM.yyyy"))
                     .arg(pick(12)));
         }},
        {"delete one", true,
         [&] { run(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(t).arg(anyId())); }},
        {"delete by key", true,
         [&] { run(QStringLiteral("DELETE FROM %1 WHERE K=%2").arg(t).arg(pick(12))); }},
        {"transaction", true,
         [&] {
             m_store.begin({m_path});
             run(QStringLiteral("DELETE FROM %1 WHERE K=%2").arg(t).arg(pick(12)));
             insert();
             run(QStringLiteral("UPDATE %1 SET NAME=\"t\" WHERE ID=%2").arg(t).arg(anyId()));
             m_store.commit();
         }},
        {"rolled back", false,
         [&] {
             m_store.begin({m_path});
             run(QStringLiteral("DELETE FROM %1 WHERE K=%2").arg(t).arg(pick(12)));
             insert();
             m_store.rollback();
             --m_nextId;
         }},
        {"pack", false, [&] { m_store.pack(m_path); }},
        {"peer append", false,
         [&] {
             ASSERT_EQ(peer.run(QStringLiteral("append %1 %2 %3 p%4")
                                    .arg(m_nextId++)
                                    .arg(pick(12))
                                    .arg(pick(300))
                                    .arg(pick(9))),
                       "ok");
         }},
        {"peer update", false,
         [&] {
             ASSERT_EQ(peer.run(QStringLiteral("update %1 %2").arg(anyId()).arg(pick(12))), "ok");
         }},
        {"peer delete", false,
         [&] { ASSERT_EQ(peer.run(QStringLiteral("delete %1").arg(anyId())), "ok"); }},
    };

    // Every pass over the records or places in many ranges, as over a large table.
    const engine::Parallel::Override split(4, 3);
    engine::TablePtr previous = m_store.read(m_path);
    derive(*m_pictures.of(previous));
    m_pictures.keepRead();
    int keptHeld = 0;
    for (int step = 0; step < 150; ++step) {
        const Kind &kind = kinds[size_t(pick(int(kinds.size())))];
        const quint64 before = previous->serial();
        // Sometimes the earlier picture is still in use (its data is copied), sometimes not
        // (its data is taken over).
        if (pick(2) == 0)
            previous.reset();
        kind.write();
        const engine::TablePtr now = m_store.read(m_path);
        const std::string what = std::to_string(step) + ": " + kind.name;
        const std::shared_ptr<PictureData> carried = m_pictures.of(now);
        if (now->serial() == before) {
            // Nothing matched: the same picture, with the data it had.
            EXPECT_TRUE(carried->hasTexts(Name)) << what;
        } else {
            EXPECT_EQ(now->origin() == before, kind.ours) << what;
            // Carried data has every column already; data worked out afresh has none yet.
            EXPECT_EQ(carried->hasTexts(Name), kind.ours) << what;
        }
        // Every change leaves what was kept before refused; kept again as a session's end keeps
        // them, they hold, carried over our writes or worked out afresh.
        if (now->serial() != before) {
            EXPECT_FALSE(keptHoldsFor(now, what)) << what;
        }
        PictureData fresh(*now);
        expectSame(*carried, fresh, what);
        m_pictures.keepAll();
        const bool held = keptHoldsFor(now, what);
        EXPECT_TRUE(held) << what;
        keptHeld += held && kind.ours ? 1 : 0;
        derive(*carried);
        m_pictures.keepRead();
        previous = now;
    }
    EXPECT_GT(keptHeld, 50) << "held after our own writes";
}

} // namespace
