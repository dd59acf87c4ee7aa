#include "TableFixture.h"

#include "core/IniFile.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ActionLog : public testing::Test, public TableFixture
{
protected:
    ActionLog() { data.CreateTables(); }

    // Both ends are included. The rows bypass AddLog, so the stored counter does not move and the
    // same id can be appended twice.
    void appendIds(int from, int to)
    {
        std::vector<Row> rows;
        for (int id = from; id <= to; ++id)
            rows.push_back({{"IDLOG", number(id)}, {"ACTIUNE", text("x")}});
        append("Log.dbf", rows);
    }

    // Keeps duplicates and the order in which the select returns the rows, so the size is a row
    // count and not a count of distinct ids.
    std::vector<int> remainingIds()
    {
        std::vector<int> ids;
        for (const auto &row : select("IDLOG", "Log.dbf")->rows)
            ids.push_back(int(row[0].toNumber()));
        return ids;
    }
};

struct PurgeCase
{
    const char *name;
    std::vector<std::pair<int, int>> appended; // id ranges, in the order appended
    std::size_t remaining;
    int smallestLeft;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one ActionLog already has.
class LogPurge : public ActionLog, public testing::WithParamInterface<PurgeCase>
{
};

TEST_P(LogPurge, KeepsTheEntriesFromTheNewestIdLess1000)
{
    for (const auto &[from, to] : GetParam().appended)
        appendIds(from, to);
    data.PurgeLog();
    const std::vector<int> ids = remainingIds();
    EXPECT_EQ(ids.size(), GetParam().remaining);
    // Stops here on an empty list, because min_element would then return end(), which must not be
    // dereferenced.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), GetParam().smallestLeft);
}

// The newest id is that of the last row appended, not the largest. After 1 to 2500 the limit is
// 2500 - 1000 = 1500, itself kept, which leaves 1001 rows. After 1 to 1500 and then 1 to 5 the
// limit is negative and all 1505 rows stay. With 1 to 1200 as the second run the limit is 200,
// leaving 1301 + 1001 = 2302 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogPurge,
    testing::Values(PurgeCase{"999 rows", {{1, 999}}, 999, 1},
                    PurgeCase{"1000 rows: below 0 is none", {{1, 1000}}, 1000, 1},
                    PurgeCase{"2500 rows", {{1, 2500}}, 1001, 1500},
                    // the settings file was lost: the counter started again at 1
                    PurgeCase{"restarted counter", {{1, 1500}, {1, 5}}, 1505, 1},
                    PurgeCase{"restarted counter past 1000", {{1, 1500}, {1, 1200}}, 2302, 200}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(ActionLog, EmptyLogIsLeftAlone)
{
    data.PurgeLog();
    EXPECT_TRUE(remainingIds().empty());
}

TEST_F(ActionLog, AddLogAppendsOneEntryWithTheNextId)
{
    // Taken before the entries are written, so the date range below still holds if midnight passes
    // during the test.
    const QDate before = QDate::currentDate();
    data.AddLog("Pornire program");
    data.AddLog("Inchidere Program.");
    const auto result = select("IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR", "Log.dbf");
    ASSERT_EQ(result->rows.size(), 2u);
    const auto &first = result->rows[0];
    EXPECT_EQ(first[0].toNumber(), 1);
    EXPECT_GE(first[1].toDate(), before);
    EXPECT_LE(first[1].toDate(), QDate::currentDate());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(first[2].toText()).hasMatch())
        << first[2].toText().constData();
    EXPECT_EQ(first[3].toText(), "Pornire program");
    EXPECT_EQ(first[4].toText(), "PC1 - ana");
    EXPECT_EQ(result->rows[1][0].toNumber(), 2);
    EXPECT_EQ(result->rows[1][3].toText(), "Inchidere Program.");
    // The counter holds the next id to hand out: entries 1 and 2 were written, so 3 is stored.
    EXPECT_EQ(core::IniFile(data.settingsPath()).value("INDEX", "IDLOG"), QByteArray("3"));
}

// Long unit and employee names, a long computer name: the entry is still written, with the
// first characters of each.
TEST_F(ActionLog, LongValuesKeepTheirFirstCharacters)
{
    // The text before the name is 19 + 90 + 11 = 120 characters long, so the stored action ends
    // right after "Salariat:" and the name is cut off whole.
    const QString action =
        "Adaugare Unitatea: " + QString(90, 'N') + ", Salariat: Ionescu \u0218tefan";
    data.WorkstationUser = "CALCULATOR-CONTABILITATE - administrator";
    data.AddLog(action);
    data.AddLog("Stergere Unitate: \"Alfa\" SRL");
    const auto result = select("ACTIUNE, UTILIZATOR", "Log.dbf");
    ASSERT_EQ(result->rows.size(), 2u);
    EXPECT_EQ(result->rows[0][0].toText(), cp1250::encode(action.left(120)));
    EXPECT_EQ(result->rows[0][1].toText(), "CALCULATOR-CONTA");
    // a double quote would end the value early; it becomes a blank, as in every statement value
    EXPECT_EQ(result->rows[1][0].toText(), "Stergere Unitate:  Alfa  SRL");
}

TEST_F(ActionLog, MissingLogTableIsAnEngineError)
{
    // Without this assertion a failed removal would leave the table in place and the missing
    // exceptions would mislead.
    ASSERT_TRUE(QFile::remove(path("LOG.DBF")));
    EXPECT_THROW(data.AddLog("x"), engine::EngineError);
    EXPECT_THROW(data.PurgeLog(), engine::EngineError);
}

} // namespace
