// A table read and worked out on many threads must give exactly what one thread gives: the
// same image, the same decoded columns, the same sort orders and lists, whatever the split.
#include "engine/dbf/DbfHeader.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/Parallel.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/Query.h"
#include "engine/sql/SqlColumns.h"
#include "engine/sql/SqlValue.h"
#include "files/Hooks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <random>

namespace {

using engine::FieldDef;
using engine::FieldType;
using engine::Parallel;
using engine::sql::PictureData;

enum Field
{
    Id,
    Key,
    Day,
    Name,
    Amount
};

// Many ties in every column, Null keys and blank names, one record in five deleted; large
// enough (about 7 MB) that the file is read in several ranges. Names alike in their first
// sixteen bytes, one the start of another, and letters past ASCII (cp1250's Ș and ș) test the
// text sorts that compare leading bytes first.
QByteArray tableImage(int records)
{
    const QList<FieldDef> fields = {{"ID", FieldType::Numeric, 7, 0},
                                    {"K", FieldType::Numeric, 3, 0},
                                    {"D", FieldType::Date, 8, 0},
                                    {"NAME", FieldType::Character, 20, 0},
                                    {"AMOUNT", FieldType::Numeric, 9, 2}};
    QByteArray image = engine::DbfHeader::create(fields, QDate(2024, 5, 1));
    image.replace(engine::DbfHeader::kStampOffset, 7,
                  engine::DbfHeader::stamp(QDate(2024, 5, 1), records));
    const char *names[] = {"Ana",
                           "ana",
                           "Ion",
                           "",
                           "Zoe",
                           "Ana",
                           "POPESCU ANDREI-MIHAI",
                           "POPESCU ANDREI-MIHA",
                           "POPESCU ANDREI-MIRA",
                           "POPESCU ANDREI",
                           "\xAAtefan",
                           "\xBAtefan",
                           "Stefan"};
    std::mt19937 random(17);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int r = 0; r < records; ++r) {
        QByteArray rec = pick(5) == 0 ? "*" : " ";
        rec += QByteArray::number(r + 1).rightJustified(7);
        rec += pick(8) == 0 ? QByteArray(3, ' ') : QByteArray::number(pick(16)).rightJustified(3);
        rec += pick(9) == 0 ? QByteArray(8, ' ')
                            : QDate(2020, 1, 1).addDays(pick(40)).toString("yyyyMMdd").toLatin1();
        rec += QByteArray(names[pick(int(std::size(names)))]).leftJustified(20);
        rec += QByteArray::number(pick(50) * 0.25 - 3, 'f', 2).rightJustified(9);
        image += rec;
    }
    return image + '\x1a';
}

bool sameNumbers(const std::vector<double> &a, const std::vector<double> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return (std::isnan(x) && std::isnan(y)) || x == y;
    });
}

const std::vector<PictureData::Order> kOrders = {
    {{Key, false}},
    {{Key, true}},
    {{Key, false}, {Day, false}},
    {{Day, true}, {Id, false}},
    {{Day, true}, {Key, false}, {Amount, true}},
    {{Amount, false}, {Id, true}, {Key, false}, {Day, true}},
    {{Name, false}, {Key, true}},
    {{Key, false}, {Name, true}, {Id, false}},
    {{Day, false}, {Name, false}},
    {{Name, true}}};

const char *const kLists[] = {"ORDER BY K, D", "ORDER BY NAME, D DESC", "ORDER BY D DESC, ID"};

// Everything a first read works out, as plain values.
struct Derived
{
    QByteArray imageHash;
    std::vector<int> live;
    std::vector<std::vector<double>> numbers;
    std::vector<QByteArray> names;
    std::vector<std::vector<int>> sorted; // per number field: its live non-null records in order
    std::vector<std::vector<int>> equalKeys;
    std::vector<double> extremes;
    std::vector<std::vector<int>> ranks;
    std::vector<std::vector<int>> runsAlone;       // ranges and runs of sorted columns
    std::vector<std::vector<int>> runsAfterOrders; // the same, asked for after the orders
    std::vector<QStringList> lists;                // the ids of each list, as its rows show them
};

Derived derive(const QString &path)
{
    Derived d;
    engine::TableStore store;
    const engine::TablePtr table = store.read(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(table->headerBytes());
    for (int r = 0; r < table->recordCount(); ++r)
        hash.addData(table->record(r));
    d.imageHash = hash.result();

    PictureData data(*table);
    d.live = data.live();
    for (int f : {Id, Key, Day, Amount}) {
        d.numbers.push_back(data.numbers(f));
        d.sorted.push_back(data.recordsIn(f, {}));
        d.sorted.push_back(data.recordsIn(f, {1, false, 20, true}));
        d.extremes.push_back(data.extreme(f, true));
        d.extremes.push_back(data.extreme(f, false));
    }
    d.names = data.texts(Name);
    for (double k = -1; k <= 16; ++k) {
        const auto [from, to] = data.equal(Key, k);
        std::vector<int> records;
        for (auto e = from; e != to; ++e)
            records.push_back(e->second);
        d.equalKeys.push_back(records);
    }
    for (const PictureData::Order &order : kOrders)
        d.ranks.push_back(data.ranks(order));
    // Sorted columns made after orders that lead with them are made from those orders.
    PictureData ordered(*table);
    for (const PictureData::Order &order : kOrders)
        ordered.ranks(order);
    for (PictureData *from : {&data, &ordered}) {
        std::vector<std::vector<int>> runs;
        for (int f : {Key, Day, Amount}) {
            runs.push_back(from->recordsIn(f, {2, true, 9, false}));
            runs.push_back(from->recordsIn(f, {-1, false, 1, true}));
            for (double v : {0.0, 3.0, 7.0}) {
                const auto [begin, end] = from->equal(f, v);
                std::vector<int> records;
                for (auto e = begin; e != end; ++e)
                    records.push_back(e->second);
                runs.push_back(records);
            }
            runs.push_back({int(from->countIn(f, {1, true, 30, true}))});
        }
        (from == &data ? d.runsAlone : d.runsAfterOrders) = runs;
    }

    engine::Session session;
    for (const char *order : kLists) {
        engine::Query q(session);
        q.setSql({QStringLiteral("SELECT * FROM \"%1\"").arg(path), QLatin1String(order)});
        q.open();
        QStringList ids;
        for (int row = 0; row < q.recordCount(); ++row)
            ids << q.displayText(row, Id);
        d.lists.push_back(ids);
    }
    return d;
}

// The places of the live records in an order, worked out from the records' values alone.
std::vector<int> placesByValues(const engine::DbfTable &table, const PictureData::Order &order)
{
    std::vector<int> records;
    for (int r = 0; r < table.recordCount(); ++r) {
        if (!table.isDeleted(r))
            records.push_back(r);
    }
    const auto compare = [&](int a, int b, int field) {
        const engine::Value x = table.value(a, field);
        const engine::Value y = table.value(b, field);
        if (x.isNull() || y.isNull())
            return int(y.isNull()) - int(x.isNull()); // Null first
        if (x.isText())
            return engine::sql::compareTexts(x.toText(), y.toText());
        const double u = x.isDate() ? double(x.toDate().toJulianDay()) : x.toNumber();
        const double v = y.isDate() ? double(y.toDate().toJulianDay()) : y.toNumber();
        return u < v ? -1 : (v < u ? 1 : 0);
    };
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        for (const auto &[field, descending] : order) {
            if (const int c = compare(a, b, field); c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> ranks(size_t(table.recordCount()), -1);
    for (size_t i = 0; i < records.size(); ++i)
        ranks[size_t(records[i])] = int(i);
    return ranks;
}

void expectSame(const Derived &split, const Derived &alone)
{
    EXPECT_EQ(split.imageHash, alone.imageHash);
    EXPECT_EQ(split.live, alone.live);
    ASSERT_EQ(split.numbers.size(), alone.numbers.size());
    for (size_t f = 0; f < alone.numbers.size(); ++f)
        EXPECT_TRUE(sameNumbers(split.numbers[f], alone.numbers[f])) << "number field " << f;
    EXPECT_EQ(split.names, alone.names);
    EXPECT_EQ(split.sorted, alone.sorted);
    EXPECT_EQ(split.equalKeys, alone.equalKeys);
    EXPECT_TRUE(sameNumbers(split.extremes, alone.extremes));
    for (size_t o = 0; o < kOrders.size(); ++o)
        EXPECT_EQ(split.ranks[o], alone.ranks[o]) << "order " << o;
    EXPECT_EQ(split.lists, alone.lists);
    EXPECT_EQ(split.runsAfterOrders, alone.runsAfterOrders);
}

class ParallelBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.path() + QStringLiteral("/T.dbf");
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tableImage(150000));
    }
    void TearDown() override { files::hooks() = files::defaultHooks(); }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(ParallelBuild, EverySplitWorksOutWhatOneThreadDoes)
{
    Derived alone;
    {
        const Parallel::Override oneThread(1, 0);
        alone = derive(m_path);
    }
    ASSERT_FALSE(alone.live.empty());
    ASSERT_LT(alone.live.size(), 150000u);
    EXPECT_EQ(alone.runsAfterOrders, alone.runsAlone);
    {
        // The orders are those the records' values give, with Nulls and ties as lists show them.
        const engine::TablePtr table = engine::TableStore().read(m_path);
        for (size_t o = 0; o < kOrders.size(); ++o)
            EXPECT_EQ(alone.ranks[o], placesByValues(*table, kOrders[o])) << "order " << o;
        for (int k = -1; k <= 16; ++k) {
            std::vector<int> holding;
            for (int r : alone.live) {
                if (table->value(r, Key) == engine::Value::number(k))
                    holding.push_back(r);
            }
            EXPECT_EQ(alone.equalKeys[size_t(k + 1)], holding) << "key " << k;
        }
    }
    // Splits of one item, of odd sizes, and more ranges than threads.
    const struct
    {
        int threads;
        qint64 minRange;
    } splits[] = {{4, 1}, {3, 37}, {16, 1000}, {2, 70001}};
    for (const auto &s : splits) {
        SCOPED_TRACE(testing::Message() << s.threads << " threads, ranges of " << s.minRange);
        const Parallel::Override split(s.threads, s.minRange);
        expectSame(derive(m_path), alone);
    }
}

// Another program cutting the file short while it is read, then writing past the cut (one
// that ignores the lock): a read that reaches the cut finds the end of the file there, a read
// of a later range finds bytes again. The image ends at the cut, as one read from the start
// would end, and the table is refused with the same message.
std::atomic<off_t> g_cutAt{0};

ssize_t cutShort(int fd, void *into, size_t size, off_t offset)
{
    if (offset == g_cutAt)
        return 0;
    if (offset < g_cutAt)
        size = std::min<size_t>(size, size_t(g_cutAt - offset));
    return files::defaultHooks().pread(fd, into, size, offset);
}

TEST_F(ParallelBuild, AFileCutShortWhileReadIsRefusedAsOneThreadRefusesIt)
{
    const auto failure = [&] {
        try {
            engine::TableStore().read(m_path);
        } catch (const engine::EngineError &e) {
            return e.text();
        }
        return QString();
    };
    for (const off_t cut : {off_t(3 * 1024 * 1024 + 5), off_t(700)}) {
        SCOPED_TRACE(cut);
        g_cutAt = cut;
        files::hooks().pread = cutShort;
        QString alone;
        {
            const Parallel::Override oneThread(1, 0);
            alone = failure();
        }
        EXPECT_TRUE(alone.startsWith(QStringLiteral("Damaged table file ") + m_path))
            << alone.toStdString();
        const Parallel::Override split(4, 1);
        EXPECT_EQ(failure(), alone);
    }
}

} // namespace
