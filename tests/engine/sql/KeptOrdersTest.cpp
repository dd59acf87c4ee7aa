// Orders kept beside a table: a fresh process begins from them only while they hold for the
// table as its lock shows it. Another program's change, a kill in the middle of ours, a
// damaged file or one of another table must each leave them unused, never shown.
#include "SqlFixture.h"

#include "engine/dbf/KeptOrders.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/PictureCache.h"
#include "files/Bookkeeping.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using engine::KeptOrders;
using engine::sql::PictureData;

const QString kByName = QStringLiteral("SELECT ID, NAME FROM {T} ORDER BY NAME");
const QStringList kShown = {"2\tana", "4\tbob", "3\tcora", "1\tdan", "5\teva"};
const PictureData::Order kNameOrder = {{2, false}};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class KeptOrdersTest : public SqlFixture
{
protected:
    void SetUp() override
    {
        exec("CREATE TABLE {T} (ID DECIMAL(6,0), K DECIMAL(4,0), NAME CHAR(10))");
        for (const char *r :
             {"1, 3, \"dan\"", "2, 1, \"ana\"", "3, 2, \"cora\"", "4, 1, \"bob\"", "5, 2, \"eva\""})
            exec(QStringLiteral("INSERT INTO {T} (ID, K, NAME) VALUES (%1)").arg(QLatin1String(r)));
        ASSERT_EQ(rows(kByName), kShown);
    }

    QString table() const { return path("T.dbf"); }
    QString keptFile() const { return KeptOrders::pathFor(table()); }

    // As a fresh process finds them: how many orders it begins from. Whatever it begins from
    // must be what it would work out from the table itself.
    size_t ordersHeld(const QString &file = {})
    {
        engine::TableStore store;
        engine::sql::PictureCache pictures(&store);
        const engine::TablePtr t = store.read(file.isEmpty() ? table() : file);
        const std::shared_ptr<PictureData> kept = pictures.of(t);
        const size_t held = kept->orderCount();
        PictureData fresh(*t);
        if (held > 0) {
            EXPECT_EQ(kept->live(), fresh.live());
            EXPECT_TRUE(kept->hasOrder(kNameOrder));
            EXPECT_EQ(kept->places(kNameOrder), fresh.places(kNameOrder));
        }
        return held;
    }

    // The rows of a fresh session, which keeps what it worked out.
    QStringList freshRows()
    {
        engine::Session fresh;
        engine::Query q(fresh);
        q.setSql({expand(kByName)});
        q.open();
        QStringList shown;
        for (int r = 0; r < q.recordCount(); ++r)
            shown << q.displayText(r, 0) + '\t' + q.displayText(r, 1);
        return shown;
    }

    // The kept orders as they are on disk, checked against the table.
    std::optional<KeptOrders> loadKept()
    {
        engine::TableStore store;
        const engine::TablePtr t = store.read(table());
        struct stat st;
        if (::stat(QFile::encodeName(table()).constData(), &st) != 0)
            return std::nullopt;
        return KeptOrders::load(table(), st, t->header(), t->headerBytes(),
                                engine::FileStamp::now());
    }
};

TEST_F(KeptOrdersTest, AFreshProcessBeginsFromThemAndOurWritesKeepThemHolding)
{
    EXPECT_EQ(ordersHeld(), 1u);
    // Each change through a session that shows the list again after it, as the program does:
    // once the session ends, the orders it carried over its writes hold for the table.
    for (const char *change :
         {"INSERT INTO {T} (ID, K, NAME) VALUES (6, 0, \"aaa\")",
          "UPDATE {T} SET NAME=\"zed\" WHERE ID=2", "DELETE FROM {T} WHERE ID=3"}) {
        SCOPED_TRACE(change);
        {
            engine::Session program;
            program.execute(cp1250::encode(expand(QLatin1String(change))));
            program.select(cp1250::encode(expand(kByName)));
            EXPECT_EQ(ordersHeld(), 0u) << "kept when the session ends, not at each change";
        }
        EXPECT_EQ(ordersHeld(), 1u);
    }
    // A tool's change alone carries nothing: the next reader works them out again.
    {
        engine::Session tool;
        tool.execute(cp1250::encode(expand("UPDATE {T} SET K=9 WHERE ID=4")));
    }
    EXPECT_EQ(ordersHeld(), 0u);
    EXPECT_EQ(freshRows(), (QStringList{"6\taaa", "4\tbob", "1\tdan", "5\teva", "2\tzed"}));
    EXPECT_EQ(ordersHeld(), 1u);
    // A change rolled back moved the file's time: what was kept before no longer holds.
    m_session.begin({table()});
    exec("DELETE FROM {T} WHERE ID=1");
    m_session.rollback();
    EXPECT_EQ(ordersHeld(), 0u);
}

// Another program changes the table between two opens.
struct PeerChange
{
    const char *name;
    const char *script; // python3-dbf, the table's path in sys.argv[1]
    QStringList shown;
};

void PrintTo(const PeerChange &c, std::ostream *os)
{
    *os << c.name;
}

class PeerChangeTest : public KeptOrdersTest, public ::testing::WithParamInterface<PeerChange>
{
};

TEST_P(PeerChangeTest, IsFoundAndTheOrdersAreWorkedOutAgain)
{
    ASSERT_EQ(ordersHeld(), 1u);
    const qint64 size = QFileInfo(table()).size();
    EXPECT_EQ(runPython(QString::fromLatin1(GetParam().script), {table()}), "");
    if (QByteArrayView(GetParam().name).startsWith("in place")) {
        ASSERT_EQ(QFileInfo(table()).size(), size);
    }
    EXPECT_EQ(ordersHeld(), 0u);
    EXPECT_EQ(freshRows(), GetParam().shown);
    EXPECT_EQ(ordersHeld(), 1u) << "the reader keeps what it worked out";
}

const PeerChange peerChanges[] = {
    {"an append",
     "import dbf,sys\n"
     "t = dbf.Table(sys.argv[1], codepage='cp1250'); t.open(dbf.READ_WRITE)\n"
     "t.append((6, 0, 'aaa')); t.close()",
     {"6\taaa", "2\tana", "4\tbob", "3\tcora", "1\tdan", "5\teva"}},
    {"in place, a name changed",
     "import dbf,sys\n"
     "t = dbf.Table(sys.argv[1], codepage='cp1250'); t.open(dbf.READ_WRITE)\n"
     "for r in t:\n"
     "    if r.id == 2:\n"
     "        with r: r.name = 'zed'\n"
     "t.close()",
     {"4\tbob", "3\tcora", "1\tdan", "5\teva", "2\tzed"}},
    {"in place, a deletion mark",
     "import dbf,sys\n"
     "t = dbf.Table(sys.argv[1], codepage='cp1250'); t.open(dbf.READ_WRITE)\n"
     "for r in t:\n"
     "    if r.id == 1: dbf.delete(r)\n"
     "t.close()",
     {"2\tana", "4\tbob", "3\tcora", "5\teva"}},
    {"a pack",
     "import dbf,sys\n"
     "t = dbf.Table(sys.argv[1], codepage='cp1250'); t.open(dbf.READ_WRITE)\n"
     "for r in t:\n"
     "    if r.id in (3, 4): dbf.delete(r)\n"
     "t.pack(); t.close()",
     {"2\tana", "1\tdan", "5\teva"}},
};

INSTANTIATE_TEST_SUITE_P(Peer, PeerChangeTest, ::testing::ValuesIn(peerChanges));

// Kept files that must be refused: each is left in place of a good one.
struct BadKept
{
    const char *name;
    std::function<void()> spoil;
    bool setAside = true; // bad rather than stale: moved out of the way and reported
};

TEST_F(KeptOrdersTest, ADamagedForeignOrPlantedFileIsRefusedAndReplaced)
{
    const QString other = path("U.dbf");
    exec("CREATE TABLE {U} (ID DECIMAL(6,0), K DECIMAL(4,0), NAME CHAR(10))");
    exec("INSERT INTO {U} (ID, K, NAME) VALUES (1, 1, \"una\")");
    rows("SELECT ID FROM {U} ORDER BY NAME");
    ASSERT_EQ(ordersHeld(other), 1u);
    QTemporaryDir elsewhere;
    QByteArray good;
    QByteArray linked;

    // Contents that pass the checksum, as a hand-made file would: only the checks against
    // the table can refuse them.
    const auto planted = [this](std::function<void(KeptOrders &)> tamper) {
        return [this, tamper]() {
            std::optional<KeptOrders> kept = loadKept();
            ASSERT_TRUE(kept);
            tamper(*kept);
            KeptOrders::keep(table(), *kept);
        };
    };
    const BadKept cases[] = {
        {"a byte of its body changed",
         [&]() {
             QByteArray bad = good;
             bad[bad.size() - 12] = char(bad[bad.size() - 12] ^ 0x01);
             writeAll(keptFile(), bad);
         }},
        {"cut short", [&]() { writeAll(keptFile(), good.first(good.size() / 2)); }},
        {"far longer than its table allows",
         [&]() { writeAll(keptFile(), good + QByteArray(128 * 1024, 'x')); }},
        {"another table's", [&]() { writeAll(keptFile(), readAll(KeptOrders::pathFor(other))); }},
        {"the table put back by a copy of itself",
         [&]() {
             const QString copy = elsewhere.filePath("T.dbf");
             ASSERT_TRUE(QFile::copy(table(), copy));
             ASSERT_TRUE(QFile::remove(table()));
             ASSERT_TRUE(QFile::rename(copy, table()));
         },
         false},
        {"a link to a good file elsewhere",
         [&]() {
             const QString target = elsewhere.filePath("T.dbf-kept");
             linked = good;
             writeAll(target, good);
             ASSERT_TRUE(QFile::remove(keptFile()));
             ASSERT_TRUE(QFile::link(target, keptFile()));
         }},
        {"writable by users who may not write the table",
         [&]() {
             writeAll(keptFile(), good);
             ASSERT_TRUE(QFile::setPermissions(keptFile(), QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner |
                                                               QFileDevice::WriteOther));
         }},
        {"a place given twice",
         planted([](KeptOrders &k) { k.orders[0].places[1] = k.orders[0].places[0]; })},
        {"a record past the table's end", planted([](KeptOrders &k) { k.live.back() = 5; })},
        {"a deleted record among the places",
         planted([](KeptOrders &k) { k.orders[0].places.pop_back(); })},
        {"live records out of order",
         planted([](KeptOrders &k) { std::swap(k.live[0], k.live[1]); })},
        {"another record count", planted([](KeptOrders &k) { k.records = 6; })},
    };
    for (const BadKept &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(keptFile());
        ASSERT_EQ(freshRows(), kShown); // a good one again, for the table as it is now
        ASSERT_EQ(ordersHeld(), 1u);
        good = readAll(keptFile());
        files::takeSetAside();
        c.spoil();
        EXPECT_EQ(ordersHeld(), 0u);
        const QList<files::SetAside> notices = files::takeSetAside();
        EXPECT_EQ(notices.size(), c.setAside ? 1 : 0);
        if (!notices.isEmpty()) {
            EXPECT_EQ(notices[0].path, keptFile());
            EXPECT_FALSE(notices[0].movedTo.isEmpty());
        }
        EXPECT_EQ(freshRows(), kShown);
        EXPECT_EQ(ordersHeld(), 1u) << "a good file in its place";
    }
    EXPECT_EQ(readAll(elsewhere.filePath("T.dbf-kept")), linked) << "written through a link";
}

// Kills at every write, flush, rename and removal of three changes in a row, the list shown
// after each, and of the keeping at the session's end: the table is as after some number of
// the changes, and the kept orders found next hold for it or are refused.
TEST_F(KeptOrdersTest, AKillAtAnyStepOfOurChangesLeavesThemHoldingOrRefused)
{
    const QStringList statements = {
        expand("UPDATE {T} SET NAME=\"aaa\" WHERE ID=5"),
        expand(kByName),
        expand("INSERT INTO {T} (ID, K, NAME) VALUES (6, 0, \"fred\")"),
        expand(kByName),
        expand("DELETE FROM {T} WHERE ID=2"),
        expand(kByName),
    };
    const QList<QStringList> states = {
        kShown,
        {"5\taaa", "2\tana", "4\tbob", "3\tcora", "1\tdan"},
        {"5\taaa", "2\tana", "4\tbob", "3\tcora", "1\tdan", "6\tfred"},
        {"5\taaa", "4\tbob", "3\tcora", "1\tdan", "6\tfred"},
    };
    // Every run starts from the same files, their identities and times included, with the
    // journal the first change leaves behind.
    ASSERT_EQ(QProcess::execute(QStringLiteral(SQL_WORKER), {"0", statements[0]}), 0);
    exec("UPDATE {T} SET NAME=\"eva\" WHERE ID=5");
    ASSERT_EQ(freshRows(), kShown);
    ASSERT_EQ(ordersHeld(), 1u);
    const QByteArray tableBytes = readAll(table());
    const QByteArray keptBytes = readAll(keptFile());
    struct stat tableState, keptState;
    ASSERT_EQ(::stat(QFile::encodeName(table()).constData(), &tableState), 0);
    ASSERT_EQ(::stat(QFile::encodeName(keptFile()).constData(), &keptState), 0);
    const auto putBack = [](const QString &file, const QByteArray &bytes, const struct stat &st) {
        writeAll(file, bytes);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };

    int heldOld = 0, heldNew = 0, refused = 0;
    for (int dieAt = 1;; ++dieAt) {
        SCOPED_TRACE(testing::Message() << "killed at call " << dieAt);
        putBack(table(), tableBytes, tableState);
        putBack(keptFile(), keptBytes, keptState);
        ASSERT_EQ(ordersHeld(), 1u);
        const int exit = QProcess::execute(QStringLiteral(SQL_WORKER),
                                           QStringList{QString::number(dieAt)} + statements);
        ASSERT_TRUE(exit == 0 || exit == -1 || exit == 137) << exit;
        const size_t held = ordersHeld(); // before anything reads the table again
        const QStringList shown = freshRows();
        const qsizetype state = states.indexOf(shown);
        ASSERT_GE(state, 0) << shown.join(' ').toStdString();
        if (held > 0)
            (state == 0 ? heldOld : heldNew) += 1;
        else
            refused += 1;
        if (exit == 0) {
            EXPECT_EQ(state, 3);
            EXPECT_GT(held, 0u) << "a change that returned keeps them holding";
            break;
        }
    }
    std::printf("kept orders after a kill: %d held for the old table, %d for a changed one, "
                "%d refused\n",
                heldOld, heldNew, refused);
    EXPECT_GT(heldOld, 0);
    EXPECT_GT(heldNew, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
