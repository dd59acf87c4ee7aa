#include "SqlFixture.h"

#include "engine/dbf/Journal.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace {

// Larger tables, so that statements take the sorted-field paths (ranges, keyed joins, cached
// orders) and not only plain scans; the expected rows come from plain loops over the same data.
class Plans : public SqlFixture
{
protected:
    struct P
    {
        int id;
        std::optional<int> g;
        QDate d; // invalid: blank
        QString t;
    };
    struct Q
    {
        int g;
        QString name;
    };

    void SetUp() override
    {
        exec("CREATE TABLE {P} (ID DECIMAL(6,0), G DECIMAL(4,0), D DATE, T CHAR(6))");
        exec("CREATE TABLE {Q} (G DECIMAL(4,0), NAME CHAR(8))");
        quint32 seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(n));
        };
        for (int id = 1; id <= 300; ++id) {
            P p{id, next(9) == 0 ? std::nullopt : std::optional<int>(next(12)),
                next(7) == 0 ? QDate() : QDate(2020, 1, 1).addDays(next(365)),
                QStringLiteral("t%1").arg(next(15))};
            ps.push_back(p);
            exec(QStringLiteral("INSERT INTO {P} (ID, G, D, T) VALUES (%1, %2, \"%3\", \"%4\")")
                     .arg(id)
                     .arg(p.g ? QString::number(*p.g) : QStringLiteral("NULL"))
                     .arg(p.d.toString("dd.MM.yyyy"))
                     .arg(p.t));
        }
        for (int g = 0; g < 12; g += 1 + g % 2) {
            qs.push_back({g, QStringLiteral("n%1").arg(g % 7)});
            exec(
                QStringLiteral("INSERT INTO {Q} (G, NAME) VALUES (%1, \"n%2\")").arg(g).arg(g % 7));
        }
        // A few deleted rows, which no path may return.
        exec("DELETE FROM {P} WHERE ID=5 OR ID=77 OR ID=150");
        std::erase_if(ps, [](const P &p) { return p.id == 5 || p.id == 77 || p.id == 150; });
    }

    static QStringList ids(const std::vector<P> &rows)
    {
        QStringList out;
        for (const P &p : rows)
            out << QString::number(p.id);
        return out;
    }

    std::vector<P> where(const std::function<bool(const P &)> &keep) const
    {
        std::vector<P> out;
        std::copy_if(ps.begin(), ps.end(), std::back_inserter(out), keep);
        return out;
    }

    std::vector<P> ps;
    std::vector<Q> qs;
};

// Blank dates sort first.
int compareDates(const QDate &a, const QDate &b)
{
    const qint64 x = a.isValid() ? a.toJulianDay() : LLONG_MIN;
    const qint64 y = b.isValid() ? b.toJulianDay() : LLONG_MIN;
    return x < y ? -1 : (x > y ? 1 : 0);
}

TEST_F(Plans, SubsetsSortedByTwoKeysAloneAndThroughTheTableOrder)
{
    auto byTThenD = [](std::vector<P> rows) {
        std::stable_sort(rows.begin(), rows.end(), [](const P &a, const P &b) {
            if (a.t != b.t)
                return a.t > b.t;
            return compareDates(a.d, b.d) < 0;
        });
        return ids(rows);
    };
    const QStringList few = byTThenD(where([](const P &p) { return p.g == 3 && p.id < 150; }));
    ASSERT_GT(few.size(), 3);
    const QString subset = "SELECT ID FROM {P} WHERE G=3 AND ID<150 ORDER BY T DESC, D";
    EXPECT_EQ(rows(subset), few) << "sorted on its own";
    EXPECT_EQ(rows("SELECT ID FROM {P} ORDER BY T DESC, D"), byTThenD(ps));
    EXPECT_EQ(rows(subset + " "), few) << "placed by the order of the whole table";
}

TEST_F(Plans, MostOfTheTableSortedWithTiesInRecordOrder)
{
    std::vector<P> expected = where([](const P &p) { return p.g != 3 && p.g.has_value(); });
    std::stable_sort(expected.begin(), expected.end(),
                     [](const P &a, const P &b) { return compareDates(a.d, b.d) < 0; });
    EXPECT_EQ(rows("SELECT ID FROM {P} WHERE G<>3 ORDER BY D"), ids(expected));
}

TEST_F(Plans, NumbersDescendingPutBlanksLast)
{
    std::vector<P> expected = ps;
    std::stable_sort(expected.begin(), expected.end(), [](const P &a, const P &b) {
        const int x = a.g.value_or(INT_MIN);
        const int y = b.g.value_or(INT_MIN);
        if (x != y)
            return x > y;
        return compareDates(a.d, b.d) < 0;
    });
    EXPECT_EQ(rows("SELECT ID FROM {P} ORDER BY G DESC, D"), ids(expected));
}

TEST_F(Plans, RangesKeepRecordOrder)
{
    const QDate from(2020, 3, 1);
    const QDate to(2020, 6, 1);
    const std::vector<P> expected = where(
        [&](const P &p) { return p.d.isValid() && p.d >= from && p.d < to && p.g && *p.g > 2; });
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(rows("SELECT ID FROM {P} WHERE D>=\"01.03.2020\" AND D<\"01.06.2020\" AND G>2"),
              ids(expected));
    EXPECT_EQ(rows("SELECT ID FROM {P} WHERE \"01.06.2020\">D AND 2<G AND D>=\"01.03.2020\""),
              ids(expected));
}

// An equality on a text column finds its records through the column's sort order; it must
// give what a pass over the rows gives (blanks after the text do not count, case does), alone,
// beside other filters and after our writes have moved records in that order.
TEST_F(Plans, TextEqualitiesMatchAPassOverTheRows)
{
    const struct
    {
        const char *where; // {} is the text compared with
        std::function<bool(const P &, const QString &)> keep;
    } shapes[] = {
        {"T=\"{}\"", [](const P &p, const QString &t) { return p.t == t.trimmed(); }},
        {"\"{}\"=T AND ID>100",
         [](const P &p, const QString &t) { return p.t == t.trimmed() && p.id > 100; }},
        {"T=\"{}\" AND G=3 AND T<>\"t7\"",
         [](const P &p, const QString &t) { return p.t == t.trimmed() && p.g == 3; }},
    };
    const auto check = [&](const char *when) {
        bool found = false;
        for (const QString text : {"t3", "t3   ", "t", "t31", "T3", "t14"}) {
            for (const auto &shape : shapes) {
                const QString condition = QString::fromLatin1(shape.where).replace("{}", text);
                const std::vector<P> expected =
                    where([&](const P &p) { return shape.keep(p, text); });
                found = found || !expected.empty();
                EXPECT_EQ(rows("SELECT ID FROM {P} WHERE " + condition), ids(expected))
                    << when << ", " << condition.toStdString();
            }
        }
        EXPECT_TRUE(found) << when;
    };
    check("as loaded");
    exec("DELETE FROM {P} WHERE T=\"t3\" AND ID<60");
    exec("UPDATE {P} SET T=\"t3\" WHERE ID=200 OR ID=12");
    exec("UPDATE {P} SET T=\"t14\" WHERE ID=250");
    exec("INSERT INTO {P} (ID, G, T) VALUES (301, 3, \"t3\")");
    std::erase_if(ps, [](const P &p) { return p.t == "t3" && p.id < 60; });
    for (P &p : ps) {
        if (p.id == 200 || p.id == 12)
            p.t = "t3";
        if (p.id == 250)
            p.t = "t14";
    }
    ps.push_back({301, 3, {}, "t3"});
    check("after our writes");
}

// A filter on a number or date column of a list of a whole table finds its rows through the
// table's sorted column, or as one run of the list on its order's first key; it must show what
// the same filter shows over a narrowed result, which reads every row, before and after our
// writes.
TEST_F(Plans, FiltersOnWholeTableListsShowWhatTheyShowOverAnyResult)
{
    auto filtered = [&](const QString &statement, const QString &filter) {
        engine::Query q(m_session);
        q.setSql({expand(statement)});
        q.setFilter(filter);
        q.setFiltered(true);
        q.open();
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.displayText(r, 0);
        return out;
    };
    const auto dated = std::find_if(ps.begin(), ps.end(), [](const P &p) { return p.d.isValid(); });
    ASSERT_NE(dated, ps.end());
    const QStringList filters = {
        "G=3", "G=11", "G=-1", "G=\"03\"", "D=" + dated->d.toString("dd.MM.yyyy"), "ID=40", "T=t3"};
    const auto check = [&](const char *when) {
        for (const char *order : {"", "ORDER BY G, D", "ORDER BY G DESC, ID", "ORDER BY T DESC, ID",
                                  "ORDER BY D DESC"}) {
            for (const QString &filter : filters) {
                const QStringList whole =
                    filtered(QStringLiteral("SELECT * FROM {P} ") + order, filter);
                EXPECT_EQ(whole,
                          filtered(QStringLiteral("SELECT * FROM {P} WHERE ID>0 ") + order, filter))
                    << when << ", " << order << ", " << filter.toStdString();
                if (filter == "G=3") {
                    EXPECT_FALSE(whole.isEmpty());
                }
            }
        }
    };
    check("as loaded");
    exec("DELETE FROM {P} WHERE G=3 AND ID<100");
    exec("UPDATE {P} SET G=3, D=NULL WHERE ID=200 OR ID=40");
    exec("INSERT INTO {P} (ID, G, D, T) VALUES (301, 3, \"" + dated->d.toString("dd.MM.yyyy") +
         "\", \"t3\")");
    check("after our writes");
}

TEST_F(Plans, JoinsMatchNestedLoops)
{
    // In table order: P's records, then Q's, as nested loops over the named tables give.
    QStringList narrow;
    QStringList sorted;
    struct Pair
    {
        int id;
        QString name;
    };
    std::vector<Pair> pairs;
    for (const P &p : ps) {
        for (const Q &q : qs) {
            if (p.g == q.g) {
                pairs.push_back({p.id, q.name});
                if (q.name == "n5")
                    narrow << QStringLiteral("%1\t%2").arg(p.id).arg(q.name);
            }
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) {
        return a.name != b.name ? a.name < b.name : a.id > b.id;
    });
    for (const Pair &p : pairs)
        sorted << QStringLiteral("%1\t%2").arg(p.id).arg(p.name);
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_EQ(rows("SELECT P.ID, Q.NAME FROM {P} P JOIN {Q} Q ON P.G=Q.G WHERE Q.NAME=\"n5\""),
              narrow);
    EXPECT_EQ(rows("SELECT P.ID, Q.NAME FROM {P} P JOIN {Q} Q ON Q.G=P.G ORDER BY Q.NAME, P.ID "
                   "DESC"),
              sorted);
}

TEST_F(Plans, AggregatesSkipBlanksAndDeletedRows)
{
    exec("DELETE FROM {P} WHERE ID=300");
    int maxId = 0;
    QDate minDate;
    for (const P &p : ps) {
        if (p.id != 300)
            maxId = std::max(maxId, p.id);
        if (p.id != 300 && p.d.isValid() && (!minDate.isValid() || p.d < minDate))
            minDate = p.d;
    }
    EXPECT_EQ(
        rows("SELECT MAX(ID) AS MAX1, MIN(D) AS FIRST FROM {P}"),
        QStringList({QStringLiteral("%1\t%2").arg(maxId).arg(minDate.toString("dd.MM.yyyy"))}));
    EXPECT_EQ(rows("SELECT MAX(G) AS MAX1 FROM {P} WHERE G<0"), QStringList({""}));
}

// A session that has not read a table answers MAX and MIN from one pass over the file; its
// answers must be those of a session holding the table's picture, and never kept past a
// change by another program.
TEST_F(Plans, AggregatesOfATableNotReadYetMatchThoseOfItsPicture)
{
    exec("CREATE TABLE {Empty} (ID DECIMAL(6,0), D DATE)");
    exec("DELETE FROM {P} WHERE ID=300 OR ID=1");
    const char *const statements[] = {
        "SELECT MAX(ID) AS MAX1, MIN(D) AS FIRST FROM {P}",
        "SELECT MIN(ID), MAX(D), MAX(G) AS TOP, MIN(G) FROM {P}",
        "SELECT MAX(X.ID) AS MAX1 FROM {P} X",
        "SELECT MAX(ID) AS MAX1, MIN(D) FROM {Empty}",
    };
    for (const char *statement : statements) {
        const QStringList held = rows(QLatin1String(statement));
        engine::Session fresh;
        engine::Query q(fresh);
        q.setSql({expand(QLatin1String(statement))});
        q.open();
        QStringList scanned;
        QStringList cells;
        for (int c = 0; c < int(q.fieldNames().size()); ++c)
            cells << q.displayText(0, c);
        scanned << cells.join(QLatin1Char('\t'));
        EXPECT_EQ(scanned, held) << statement;
        EXPECT_EQ(q.fieldNames(), header(QLatin1String(statement))) << statement;
        EXPECT_EQ(q.recordCount(), 1) << statement;
    }

    engine::Session other;
    const QString reseed = expand("SELECT MAX(ID) AS MAX1 FROM {P}");
    const auto maxOf = [&] {
        engine::Query q(other);
        q.setSql({reseed});
        q.open();
        return q.displayText(0, 0);
    };
    EXPECT_EQ(maxOf(), QStringLiteral("299"));
    exec("INSERT INTO {P} (ID) VALUES (4321)");
    EXPECT_EQ(maxOf(), QStringLiteral("4321"));
    exec("DELETE FROM {P} WHERE ID=4321");
    EXPECT_EQ(maxOf(), QStringLiteral("299"));
}

// A writer killed mid-change left a record half written and its journal: the pass over the
// file puts the change back first, as a whole read does, and never counts the half-written id.
TEST_F(Plans, AggregatesOfATableNotReadYetPutBackAKilledWritersChange)
{
    const QString table = path(QStringLiteral("P.dbf"));
    const QByteArray before = fileBytes(QStringLiteral("P.dbf"));
    const engine::TablePtr t = engine::TableStore().read(table);
    {
        engine::Journal journal(table, before, t->header().recordLength);
        journal.save({{0, t->record(0).toByteArray()}});
    } // its writer is gone: the journal is hot
    QByteArray halfDone = before;
    halfDone.replace(t->header().headerLength + t->header().offsets[0], 6, "999999");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(halfDone), halfDone.size());
    file.close();

    engine::Session fresh;
    engine::Query q(fresh);
    q.setSql({expand("SELECT MAX(ID) AS MAX1 FROM {P}")});
    q.open();
    EXPECT_EQ(q.displayText(0, 0), QStringLiteral("300"));
    EXPECT_EQ(fileBytes(QStringLiteral("P.dbf")), before);
    EXPECT_FALSE(engine::Journal::pending(table));
}

// A file whose header counts records it does not hold is refused by the pass over it as by
// a whole read; a statement the pass cannot answer fails as it does over a picture.
TEST_F(Plans, AggregatesOfATableNotReadYetFailAsAWholeReadFails)
{
    QByteArray bytes = fileBytes(QStringLiteral("P.dbf"));
    bytes.chop(120);
    QFile cut(path(QStringLiteral("Cut.dbf")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes);
    cut.close();
    struct Case
    {
        const char *statement;
        const char *overPicture; // fails alike in a session that has read P
    };
    const Case cases[] = {
        {"SELECT MAX(ID) AS MAX1 FROM {Cut}", "SELECT * FROM {Cut}"},
        {"SELECT MAX(ID) AS MAX1 FROM {Missing}", "SELECT * FROM {Missing}"},
        {"SELECT MAX(NOPE) AS MAX1 FROM {P}", "SELECT MAX(NOPE) AS MAX1 FROM {P}"},
        {"SELECT MAX(Y.ID) AS MAX1 FROM {P} X", "SELECT MAX(Y.ID) AS MAX1 FROM {P} X"},
        {"SELECT MAX(ID), NRA FROM {P}", "SELECT MAX(ID), NRA FROM {P}"},
    };
    for (const Case &c : cases) {
        engine::Session scanning;
        const QString scanned =
            failure([&] { scanning.select(cp1250::encode(expand(QLatin1String(c.statement)))); });
        const QString reference = failure([&] {
            m_session.select(cp1250::encode(expand("SELECT * FROM {P}")));
            m_session.select(cp1250::encode(expand(QLatin1String(c.overPicture))));
        });
        EXPECT_FALSE(scanned.isEmpty()) << c.statement;
        EXPECT_EQ(scanned, reference) << c.statement;
    }
}

} // namespace
