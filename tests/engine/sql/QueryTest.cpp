/*
 * Drives engine::Query through opening, moving, filtering, calculating and closing, and compares
 * the exact order of the events it gives with the expected one. The fixture's handlers and signal
 * connections append short texts to one shared journal, which a test empties before a step and
 * reads after it. Most tests use a register of five acts which the fixture's statement puts in the
 * order 101, 100, 102, 104, 103, so row numbers in the journal can be read against that list. A
 * table of small filter and move steps runs through one parameterised test, and longer stories
 * such as calculated fields, bookmarks and a master-detail chain have tests of their own. The
 * query is handed over closed, so each test sets its handlers and filter before or after the open
 * as its case needs.
 */
#include "SqlFixture.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A query over the acts with every event and signal written into one journal.
class QueryEvents : public RegisterFixture
{
protected:
    // The query is left closed with a statement of two lines, and later tests count on that split
    // when they replace a single line. The scroll handler writes recNo() as it stands when the
    // event fires, so an entry also proves that the move was done before the handler ran.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        q = std::make_unique<engine::Query>(m_session);
        q->setSql({expand("SELECT * FROM {Acte}"), "ORDER BY IDCIM, DATAA"});
        q->setAfterOpen([this] { journal << "open"; });
        q->setAfterScroll([this] { journal << QStringLiteral("scroll@%1").arg(q->recNo()); });
        QObject::connect(q.get(), &engine::Query::rowsChanged, [this] { journal << "rows"; });
        QObject::connect(q.get(), &engine::Query::currentChanged,
                         [this](int row) { journal << QStringLiteral("current@%1").arg(row); });
    }

    // Handing the journal over also empties it, so an expectation covers just the events since the
    // call before. A bare take() drops the events of the preparation.
    QStringList take()
    {
        QStringList out = journal;
        journal.clear();
        return out;
    }

    // Reads by row number, which moves nothing and adds nothing to the journal, so it can be
    // called between two checks of events. Column 2 is IDACT, the third column that SELECT *
    // gives; another column order in the table would break it.
    QStringList idacts()
    {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->displayText(r, 2);
        return out;
    }

    std::unique_ptr<engine::Query> q;
    QStringList journal;
};

// An open tells the views first, then runs the open handler, then scrolls if there is a row to
// stand on. With the filter IDCIM=-1 no row is left: the scroll is missing, recNo() is -1 and
// eof() is already true.
TEST_F(QueryEvents, OpenFiresAfterOpenThenAfterScrollOnlyWithRows)
{
    q->open();
    EXPECT_EQ(take(), QStringList({"rows", "open", "scroll@0"}));
    EXPECT_EQ(idacts(), QStringList({"101", "100", "102", "104", "103"}));
    q->close();
    EXPECT_EQ(take(), QStringList({"rows"}));

    q->setFilter("IDCIM=-1");
    q->setFiltered(true);
    EXPECT_EQ(take(), QStringList()) << "a closed query only keeps its filter";
    q->open();
    EXPECT_EQ(take(), QStringList({"rows", "open"}));
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), -1);
    EXPECT_EQ(q->asString("NRA"), QString()) << "fields of no row read as empty";
}

// Here the table itself is empty rather than filtered empty, and the events are the same. Contrast
// this with filtering an open query down to nothing, which does scroll, to row -1.
TEST_F(QueryEvents, EmptyTableOpensWithoutScroll)
{
    exec("DELETE FROM {Acte}");
    q->open();
    EXPECT_EQ(take(), QStringList({"rows", "open"}));
    EXPECT_TRUE(q->eof());
}

// Each step acts on an open, unfiltered query and gives the journal and where it stands.
struct FilterStep
{
    const char *name;
    std::function<void(engine::Query &)> act;
    // The events of act alone; those of the preparing open and next are dropped before it runs.
    QStringList journal;
    // IDACT of the rows left after the step, in view order.
    QStringList visible;
    bool eof;
};

// GoogleTest finds this overload through the argument's type and prints the name in a failure;
// without it the parameter would be shown as raw bytes.
void PrintTo(const FilterStep &s, std::ostream *os)
{
    *os << s.name;
}

class FilterSteps : public QueryEvents, public ::testing::WithParamInterface<FilterStep>
{
};

// The step starts on row 1, not row 0, so that going back to the first row can be told from
// staying put: a single prior() gives current@0, for instance.
TEST_P(FilterSteps, FireAsDocumented)
{
    q->open();
    q->next();
    take();
    GetParam().act(*q);
    EXPECT_EQ(take(), GetParam().journal);
    EXPECT_EQ(idacts(), GetParam().visible);
    EXPECT_EQ(q->eof(), GetParam().eof);
}

// Must stay above filterSteps. Objects of one file are initialised in the order of their
// definition, and the steps copy this list while they are being built.
const QStringList all = {"101", "100", "102", "104", "103"};

const FilterStep filterSteps[] = {
    {"filter text while unfiltered does nothing",
     [](engine::Query &q) { q.setFilter("IDCIM=51"); },
     {},
     all,
     false},
    {"switching on moves to the first row",
     [](engine::Query &q) {
         // The text alone is silent while filtering is off; the switch after it gives the one pair
         // of events. The move from row 1 to row 0 has no current@0 entry, as the rows event
         // already covers it.
         q.setFilter("IDCIM=51");
         q.setFiltered(true);
     },
     {"rows", "scroll@0"},
     {"102", "104"},
     false},
    {"switching on twice re-filters once",
     [](engine::Query &q) {
         q.setFilter("IDCIM=51");
         q.setFiltered(true);
         // The state does not change here, so this call adds no events.
         q.setFiltered(true);
     },
     {"rows", "scroll@0"},
     {"102", "104"},
     false},
    {"a new filter while filtered re-filters",
     [](engine::Query &q) {
         // Switching on with an empty filter is already a change: it shows all five rows and gives
         // the first pair of events. The text set next gives the second pair.
         q.setFiltered(true);
         q.setFilter("IDCIM=52");
     },
     {"rows", "scroll@0", "rows", "scroll@0"},
     {"103"},
     false},
    {"the same filter again still re-filters",
     [](engine::Query &q) {
         q.setFiltered(true);
         // The filter was empty before too. Setting it is not compared with the old text, so the
         // rows are filtered again and the query goes back to the first one.
         q.setFilter("");
     },
     {"rows", "scroll@0", "rows", "scroll@0"},
     all,
     false},
    {"a filter matching nothing still scrolls",
     [](engine::Query &q) {
         q.setFiltered(true);
         q.setFilter("IDCIM=-1");
     },
     {"rows", "scroll@0", "rows", "scroll@-1"},
     {},
     true},
    {"switching off shows every row",
     [](engine::Query &q) {
         // Switching on leaves no row and scrolls to -1; switching off brings the five rows back
         // and stands on row 0, not on row 1 where the step began.
         q.setFilter("IDCIM=-1");
         q.setFiltered(true);
         q.setFiltered(false);
     },
     {"rows", "scroll@-1", "rows", "scroll@0"},
     all,
     false},
    {"a quoted number in a filter is a number",
     [](engine::Query &q) {
         // Compared as text, 050 would not equal 50; compared as a number it finds both acts of
         // contract 50.
         q.setFilter("IDCIM=\"050\"");
         q.setFiltered(true);
     },
     {"rows", "scroll@0"},
     {"101", "100"},
     false},
    {"a filter on a date column",
     [](engine::Query &q) {
         q.setFilter("DATAA=05.03.2010");
         q.setFiltered(true);
     },
     {"rows", "scroll@0"},
     {"100"},
     false},
    {"a filter on a text column respects case",
     [](engine::Query &q) {
         // The column name may be in lower case, but the value may not: cerere does not equal
         // CERERE, so no row is left although two acts have that type.
         q.setFilter("tipact=cerere");
         q.setFiltered(true);
     },
     {"rows", "scroll@-1"},
     {},
     true},
    {"next at the last row scrolls and ends",
     [](engine::Query &q) {
         // last() goes from row 1 to row 4 and gives current@4 and scroll@4. next() has nowhere to
         // go, so the row stays and no current event comes, but the handler still runs and eof()
         // turns true.
         q.last();
         q.next();
     },
     {"current@4", "scroll@4", "scroll@4"},
     all,
     true},
    {"first after the end",
     [](engine::Query &q) {
         q.last();
         q.next();
         // Going to the first row also clears the end flag which next() had set.
         q.first();
     },
     {"current@4", "scroll@4", "scroll@4", "current@0", "scroll@0"},
     all,
     false},
    {"prior at the first row stays",
     [](engine::Query &q) {
         // The first prior() goes from row 1 to row 0. The second cannot move, so it scrolls again
         // without a current event.
         q.prior();
         q.prior();
     },
     {"current@0", "scroll@0", "scroll@0"},
     all,
     false},
    {"locate moves and scrolls",
     [](engine::Query &q) { EXPECT_TRUE(q.locate("TIPACT", "ADEVERINTA")); },
     {"current@3", "scroll@3"},
     all,
     false},
    {"locate is exact",
     [](engine::Query &q) { EXPECT_FALSE(q.locate("TIPACT", "adeverinta")); },
     {},
     all,
     false},
    {"locate compares numbers as numbers",
     [](engine::Query &q) { EXPECT_TRUE(q.locate("NRA", "100")); },
     {"current@2", "scroll@2"},
     all,
     false},
    {"locate of a value the column cannot hold",
     [](engine::Query &q) { EXPECT_FALSE(q.locate("NRA", "abc")); },
     {},
     all,
     false},
    {"frozen views hear one repaint",
     [](engine::Query &q) {
         // The calls nest: two disables need two enables, and the first enable leaves the controls
         // disabled. Meanwhile the scroll handler still runs for the new filter and for next(),
         // while rows and current@1 are held back and a single rows event comes at the last
         // enable.
         q.disableControls();
         q.disableControls();
         q.setFilter("IDCIM=51");
         q.setFiltered(true);
         q.next();
         q.enableControls();
         EXPECT_TRUE(q.controlsDisabled());
         q.enableControls();
         EXPECT_FALSE(q.controlsDisabled());
     },
     {"scroll@0", "scroll@1", "rows"},
     {"102", "104"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Query, FilterSteps, ::testing::ValuesIn(filterSteps));

// Counts the handler's runs to show when values are worked out. The filter is on a plain column,
// so opening needs no calculation.
TEST_F(QueryEvents, FilterAndCalculatedFieldsSurviveCloseAndOpen)
{
    int calculated = 0;
    q->addCalculatedField("DATASTOPS", 10);
    q->setCalcFieldsHandler([&](engine::Query &self) {
        ++calculated;
        journal << "calc";
        self.setCalculated("DATASTOPS", self.asString("TIPACT") == "CERERE"
                                            ? QStringLiteral("-")
                                            : self.asString("DATASTOP") + "-long-tail");
    });
    q->setFilter("IDSAL=10");
    q->setFiltered(true);
    q->open();
    EXPECT_EQ(take(), QStringList({"rows", "open", "scroll@0"})) << "nothing is read yet";
    EXPECT_EQ(q->fieldNames().last(), "DATASTOPS");
    EXPECT_EQ(q->asString("datastops"), "-");
    q->next();
    // The handler gives 06.03.2010-long-tail, and the declared size of 10 keeps exactly the date.
    EXPECT_EQ(q->asString("DATASTOPS"), "06.03.2010") << "cut to the declared size";
    q->close();
    q->open();
    // Still the two rows read before the close: neither closing nor opening ran the handler.
    EXPECT_EQ(calculated, 2);
    EXPECT_EQ(q->filter(), "IDSAL=10");
    EXPECT_EQ(idacts(), QStringList({"101", "100"}));
    // Calculated fields come after the table's columns, so the last index is DATASTOPS.
    EXPECT_EQ(q->displayText(0, int(q->fieldNames().size()) - 1), "-");
    EXPECT_EQ(calculated, 3) << "a reopened result is worked out again";
}

// TAG names the act; TWICE reads TAG back inside the handler, after setting it.
class CalculatedFields : public QueryEvents
{
protected:
    // The longest TAG is 102:ACT ADITIONAL with 17 characters, and TWICE then has 35, so the sizes
    // 20 and 40 cut nothing. Reading TAG inside the handler gives what has been set so far and
    // does not start the handler again.
    void SetUp() override
    {
        QueryEvents::SetUp();
        q->addCalculatedField("TAG", 20);
        q->addCalculatedField("TWICE", 40);
        q->setCalcFieldsHandler([this](engine::Query &self) {
            journal << "calc:" + self.asString("IDACT");
            EXPECT_EQ(self.asString("TAG"), QString()) << "nothing set yet on this row";
            self.setCalculated("TAG", self.asString("IDACT") + ":" + self.asString("TIPACT"));
            self.setCalculated("TWICE", self.asString("TAG") + "|" + self.asString("tag"));
        });
        q->open();
        // TWICE was added right after TAG, so its column is tag + 1.
        tag = int(q->fieldNames().indexOf("TAG"));
        take();
    }

    // Reading backwards changes the order in which rows are calculated, not the order of the
    // result, so both directions can be compared with the same list.
    QStringList column(int col, bool backwards)
    {
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->displayText(backwards ? q->recordCount() - 1 - i : i, col);
        if (backwards)
            std::reverse(out.begin(), out.end());
        return out;
    }

    int tag = -1;
};

// Each take() names the acts calculated since the one before, which shows that a row is worked out
// once for all its calculated fields and then kept until the next open.
TEST_F(CalculatedFields, HandlerRunsForARowWhenItsCalculatedFieldIsFirstRead)
{
    // The query stands on row 0, yet the handler sees row 3 as its current row while it works on
    // it.
    EXPECT_EQ(q->displayText(3, tag), "104:ADEVERINTA");
    EXPECT_EQ(q->displayText(3, tag + 1), "104:ADEVERINTA|104:ADEVERINTA");
    EXPECT_EQ(take(), QStringList({"calc:104"})) << "once for the row, no events meanwhile";
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(q->asString("IDACT"), "101") << "the query stands where it stood";

    // Asking whether a calculated field is null needs its value, so this runs the handler for row
    // 0.
    EXPECT_FALSE(q->isNull("TWICE"));
    EXPECT_EQ(take(), QStringList({"calc:101"}));
    EXPECT_EQ(q->asString("TIPACT"), "CERERE");
    q->next();
    EXPECT_EQ(take(), QStringList({"current@1", "scroll@1"})) << "plain columns never calculate";
    EXPECT_EQ(q->value("TAG").toText(), "100:DECIZIE");
    EXPECT_EQ(take(), QStringList({"calc:100"}));

    // Rows 0, 1 and 3 are known by now, so the search calculates row 2, then row 4, where it finds
    // its value and moves.
    ASSERT_TRUE(q->locate("TAG", "103:CERERE"));
    EXPECT_EQ(take(), QStringList({"calc:102", "calc:103", "current@4", "scroll@4"}))
        << "a search works out only the rows not yet read";
    // Every row is known and none matches: no calculation, no move and no event.
    EXPECT_FALSE(q->locate("tag", "nimic"));
    EXPECT_EQ(take(), QStringList());

    q->close();
    q->open();
    take();
    EXPECT_EQ(q->displayText(3, tag), "104:ADEVERINTA");
    EXPECT_EQ(take(), QStringList({"calc:104"})) << "an open forgets what was worked out";
}

TEST_F(CalculatedFields, ReadOrderDoesNotChangeTheValues)
{
    const QStringList expected = {"101:CERERE", "100:DECIZIE", "102:ACT ADITIONAL",
                                  "104:ADEVERINTA", "103:CERERE"};
    EXPECT_EQ(column(tag, true), expected);
    EXPECT_EQ(take(), QStringList({"calc:103", "calc:104", "calc:102", "calc:100", "calc:101"}));
    EXPECT_EQ(column(tag, false), expected);
    q->close();
    q->open();
    EXPECT_EQ(column(tag + 1, false).first(), "101:CERERE|101:CERERE");

    // The value holds a colon and a blank without quotes, and both count as part of the text
    // compared.
    q->setFilter("TAG=102:ACT ADITIONAL");
    q->setFiltered(true);
    EXPECT_EQ(idacts(), QStringList({"102"})) << "a filter on a calculated field reads them all";
    q->close();
    take();
    // The filter depends on TAG, so the rows cannot be chosen until all five are calculated. This
    // work therefore comes before the open's own events, in the order of the unfiltered rows.
    q->open();
    EXPECT_EQ(take(), QStringList({"calc:101", "calc:100", "calc:102", "calc:104", "calc:103",
                                   "rows", "open", "scroll@0"}))
        << "every row, before any event";
    EXPECT_EQ(idacts(), QStringList({"102"}));
}

// Two things may change between opens, the table and what the handler gives; a reopened query must
// use neither the old choice of rows nor the old values.
TEST_F(QueryEvents, FiltersFollowChangesAcrossReopens)
{
    // The handler holds this by reference, so a later assignment changes what it gives the next
    // time it runs.
    QString mark = "-";
    q->addCalculatedField("MARK", 4);
    q->setCalcFieldsHandler([&](engine::Query &self) {
        self.setCalculated("MARK", self.asString("IDSAL") == "12" ? mark : QString());
    });
    q->setFilter("IDSAL=12");
    q->setFiltered(true);
    q->open();
    EXPECT_EQ(idacts(), QStringList({"102", "104"}));
    exec("UPDATE {Acte} SET IDSAL=12 WHERE IDACT=101");
    q->close();
    q->open();
    EXPECT_EQ(idacts(), QStringList({"101", "102", "104"})) << "a changed table is filtered anew";
    q->setFilter("MARK=-");
    EXPECT_EQ(idacts(), QStringList({"101", "102", "104"}));
    // The kept values still say -, and the reopen drops them. The filter MARK=- then finds
    // nothing, as the acts of employee 12 now carry +.
    mark = "+";
    q->close();
    q->open();
    EXPECT_EQ(idacts(), QStringList()) << "calculated values are worked out again on open";
    // An empty value matches the rows whose field is blank, here the acts of other employees.
    q->setFilter("MARK=");
    EXPECT_EQ(idacts(), QStringList({"100", "103"}));
    q->setFilter("MARK=+");
    EXPECT_EQ(idacts(), QStringList({"101", "102", "104"}));
}

// A bookmark follows the record, not its row number. Act 104 is row 3 of the full list and row 1
// among the acts of employee 12, and the bookmark finds it in both.
TEST_F(QueryEvents, BookmarkSurvivesRefilteringWhileVisible)
{
    q->open();
    ASSERT_TRUE(q->locate("IDACT", "104"));
    const engine::Query::Bookmark mark = q->bookmark();
    q->setFilter("IDSAL=12");
    q->setFiltered(true);
    EXPECT_EQ(q->asString("IDACT"), "102");
    take();
    EXPECT_TRUE(q->gotoBookmark(mark));
    EXPECT_EQ(q->asString("IDACT"), "104");
    EXPECT_EQ(take(), QStringList({"current@1", "scroll@1"}));
    q->setFilter("IDSAL=10");
    take();
    // Act 104 is not among the acts of employee 10. The call reports this and leaves the query on
    // the first row without an event.
    EXPECT_FALSE(q->gotoBookmark(mark));
    EXPECT_EQ(take(), QStringList());
    EXPECT_EQ(q->asString("IDACT"), "101");
}

TEST_F(QueryEvents, FieldsReadTyped)
{
    q->open();
    ASSERT_TRUE(q->locate("IDACT", "100"));
    EXPECT_EQ(q->asInteger("NRA"), 12);
    EXPECT_EQ(q->asFloat("IDCIM"), 50.0);
    EXPECT_EQ(q->asDate("DATAA"), QDate(2010, 3, 5));
    EXPECT_EQ(q->asString("DATAA"), "05.03.2010");
    EXPECT_EQ(q->asString("TIPACT"), "DECIZIE");
    EXPECT_FALSE(q->isNull("DATASTOP"));
    ASSERT_TRUE(q->locate("IDACT", "101"));
    // A blank date is null, and reading it as another type does not fail: it gives an invalid date
    // or zero.
    EXPECT_TRUE(q->isNull("DATASTOP"));
    EXPECT_FALSE(q->asDate("DATASTOP").isValid());
    EXPECT_EQ(q->asInteger("DATASTOP"), 0);
    EXPECT_EQ(failure([&] { q->asString("NIMIC"); }), "Unknown column NIMIC");
    EXPECT_EQ(failure([&] {
                  q->setFilter("NIMIC=1");
                  q->setFiltered(true);
              }),
              "Unknown column NIMIC");
}

// An exception from a handler passes through the call that fired it, but the work done before the
// handler stays done.
TEST_F(QueryEvents, HandlerExceptionsReachTheCaller)
{
    int scrolls = 0;
    q->setAfterScroll([&] {
        if (++scrolls >= 1)
            throw std::runtime_error("stop");
    });
    EXPECT_THROW(q->open(), std::runtime_error);
    EXPECT_TRUE(q->isActive()) << "the open itself succeeded";
    EXPECT_THROW(q->next(), std::runtime_error);
    // The move to row 1 came before the handler, so the exception does not undo it.
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_THROW(q->setFiltered(true), std::runtime_error);

    q->close();
    // An empty function takes the handler away, so the calculated-field cases below are not
    // disturbed by it.
    q->setAfterScroll({});
    q->addCalculatedField("X", 1);
    q->setCalcFieldsHandler([](engine::Query &self) {
        // The value is set before the throw on purpose of the case: the read further down must not
        // find this half-finished row.
        self.setCalculated("X", "a");
        throw engine::EngineError("calc failed");
    });
    q->open();
    EXPECT_EQ(failure([&] { q->asString("X"); }), "calc failed") << "from the read";
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(failure([&] { q->displayText(0, int(q->fieldNames().size()) - 1); }), "calc failed")
        << "a failed row is tried again";
    q->setCalcFieldsHandler({});
    EXPECT_EQ(q->asString("X"), QString()) << "what the failed handler set is dropped";
    // The read that started the handler must cope with losing its rows: it gives an empty text
    // instead of failing.
    q->setCalcFieldsHandler([](engine::Query &self) { self.close(); });
    EXPECT_EQ(q->asString("X"), QString());
    EXPECT_FALSE(q->isActive()) << "a handler may close the query it works on";
    q->open();

    q->close();
    // With a filter on X the open itself must run the handler, so the error comes from open() and
    // not from a later read.
    q->setCalcFieldsHandler([](engine::Query &) { throw engine::EngineError("calc failed"); });
    q->setFilter("X=a");
    q->setFiltered(true);
    EXPECT_EQ(failure([&] { q->open(); }), "calc failed");
    EXPECT_FALSE(q->isActive()) << "a failed calculation leaves no half-made result";
}

TEST_F(QueryEvents, ChangingTheStatementTextClosesTheQuery)
{
    q->open();
    // Lines count from 0, so this replaces the ORDER BY line and keeps the SELECT.
    q->setSqlLine(1, "ORDER BY IDACT DESC");
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(q->sql().last(), "ORDER BY IDACT DESC");
    q->open();
    EXPECT_EQ(idacts(), QStringList({"104", "103", "102", "101", "100"}));
    EXPECT_EQ(failure([&] { q->setSqlLine(5, "x"); }), "No statement line 5");
    EXPECT_TRUE(q->isActive()) << "a bad line index closes nothing";
}

TEST_F(QueryEvents, SettingTheWholeStatementClosesAndReplacesEveryLine)
{
    q->open();
    // The order tells whether the old second line is gone: by IDCIM and DATAA act 104 would come
    // before 103, by IDACT it comes after.
    const QString statement = expand("SELECT * FROM {Acte} WHERE IDACT>102 ORDER BY IDACT");
    q->setSql({statement});
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(q->sql(), QStringList{statement}) << "no line of the statement before is left";
    q->open();
    EXPECT_EQ(idacts(), QStringList({"103", "104"}));
}

// An open result is a picture of the table at its opening, so a write by another query of the same
// session shows after a reopen.
TEST_F(RegisterFixture, ExecSqlWritesAndReopenSeesIt)
{
    engine::Query runner(m_session);
    engine::Query list(m_session);
    list.setSql({expand("SELECT * FROM {Unitati}"), "ORDER BY NUMEU"});
    list.open();
    EXPECT_EQ(list.recordCount(), 4);
    runner.setSql({expand("DELETE FROM {Unitati}"), "WHERE IDUNIT=2"});
    EXPECT_EQ(runner.execSql(), 1);
    EXPECT_EQ(list.recordCount(), 4) << "an open list shows the table as it was";
    runner.setSqlLine(0, expand("DELETE FROM {Acte}"));
    EXPECT_EQ(runner.execSql(), 4);
    list.close();
    list.open();
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.asString("NUMEU"), "Alfa");
    EXPECT_EQ(list.asString("IDUNIT"), "4");
}

// The register's chain: moving in the employees re-filters the contracts' acts below.
TEST_F(RegisterFixture, MasterDetailChainFollowsMoves)
{
    engine::Query employees(m_session);
    engine::Query acts(m_session);
    employees.setSql({expand("SELECT * FROM {Salariati}"), "ORDER BY IDUNIT, NUME"});
    acts.setSql({expand("SELECT * FROM {Acte}"), "ORDER BY IDCIM, DATAA"});
    QStringList seen;
    // The acts' filter is set before it is switched on. On the first run the text is silent and
    // the switch filters; on later runs the text filters and the switch changes nothing. Either
    // way the acts scroll once for each move.
    employees.setAfterScroll([&] {
        // With no employee there is no IDSAL to read, and -1 matches no act, so the list below
        // empties too.
        acts.setFilter("IDSAL=" +
                       (employees.isEmpty() ? QStringLiteral("-1") : employees.asString("IDSAL")));
        acts.setFiltered(true);
    });
    acts.setAfterScroll(
        [&] { seen << QStringLiteral("%1:%2").arg(acts.filter()).arg(acts.recordCount()); });
    acts.open();
    employees.setFilter("IDUNIT=2");
    employees.setFiltered(true);
    employees.open();
    // The first entry is from opening the acts without a filter, the second from the employees'
    // open, which scrolls to their first row.
    EXPECT_EQ(seen, QStringList({":5", "IDSAL=12:2"}));
    seen.clear();
    employees.next();
    employees.next();
    // The third next() is already at the last employee. It scrolls all the same, so the acts are
    // filtered again with the same text and the last entry appears twice.
    employees.next();
    EXPECT_EQ(seen, QStringList({"IDSAL=10:2", "IDSAL=13:0", "IDSAL=13:0"}));
    employees.setFilter("IDUNIT=-1");
    EXPECT_EQ(seen.last(), "IDSAL=-1:0");
}

} // namespace

// Reads by row and column number count the visible rows, and for a calculated field they run the
// handler for the row asked for without moving the query.
TEST_F(QueryEvents, TypedValuesOfAnyVisibleRowLeaveTheCurrentRowAlone)
{
    q->addCalculatedField("SHOWN", 10);
    q->setCalcFieldsHandler(
        [](engine::Query &self) { self.setCalculated("SHOWN", self.asString("TIPACT").left(3)); });
    q->setFilter("IDCIM=51");
    q->setFiltered(true);
    q->open();
    take();
    const QStringList names = q->fieldNames();
    const auto at = [&](int row, const char *field) {
        return q->value(row, int(names.indexOf(QLatin1String(field))));
    };

    // Visible row 1 is act 104 with number 3; row 1 of the unfiltered list would be act 100 with
    // number 12.
    EXPECT_EQ(at(1, "NRA"), engine::Value::number(3)) << "the second visible row, not the table's";
    EXPECT_EQ(at(1, "DATAA"), engine::Value::date(QDate(2011, 1, 15)));
    EXPECT_EQ(at(0, "TIPACT"), engine::Value::text("ACT ADITIONAL"));
    EXPECT_TRUE(at(0, "DATASTOP").isNull()) << "a blank date stays a null";
    EXPECT_EQ(at(1, "SHOWN"), engine::Value::text("ADE")) << "calculated fields are texts";
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(take(), QStringList()) << "reading fires no event";

    // Two rows are visible, so row 2 is the first one past the end, and names.size() is the first
    // column past it. Indexes out of range give a null value instead of an error.
    for (const auto &[row, col] : {std::pair{2, 0}, {-1, 0}, {0, -1}, {0, int(names.size())}})
        EXPECT_TRUE(q->value(row, col).isNull()) << row << "," << col;
    q->close();
    EXPECT_TRUE(q->value(0, 0).isNull()) << "a closed query has no rows";
}
