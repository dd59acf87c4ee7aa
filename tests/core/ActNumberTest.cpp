/*
 * Checks the rule that act numbers grow with dates within one unit and one calendar year. The
 * parameterized cases put four known acts into a table and compare the text CheckActNumber
 * returns: empty when the number fits, otherwise a message naming a clashing act. A separate test
 * compares the SELECT statement for such a check line by line, and the last one expects unit and
 * number texts that are not whole numbers, and a null date, to raise std::invalid_argument.
 */
#include "TableFixture.h"

#include "core/CoreStatements.h"

#include <gtest/gtest.h>

namespace {

struct ActCase
{
    const char *name;
    const char *unit;
    // Id of the act being edited, which is left out of the search; the cases pass "-1" for an act
    // not in the table yet.
    const char *act;
    QDate date;
    const char *number;
    const char *expected;
};

// Acts of unit 1 in 2010: no. 6 of 1 March, no. 12 of 5 May; unit 1 in 2009: no. 40 of
// 15 December; unit 2: no. 30 of 1 February 2010. Unit 3 has none.
class ActNumberCheck : public testing::TestWithParam<ActCase>, public TableFixture
{
protected:
    // The tables must exist before rows can be appended, and each case gets its own fixture, so no
    // case sees another's rows.
    ActNumberCheck()
    {
        data.CreateTables();
        append("Acte.dbf", {act(1, 1, 6, date(2010, 3, 1), "CERERE"),
                            act(1, 2, 12, date(2010, 5, 5), "DECIZIE"),
                            act(2, 3, 30, date(2010, 2, 1), "CERERE"),
                            act(1, 4, 40, date(2009, 12, 15), "ADEVERINTA")});
    }
    static Row act(int unit, int id, int number, engine::Value date, const char *kind)
    {
        return {{"IDUNIT", TableFixture::number(unit)},
                {"IDACT", TableFixture::number(id)},
                {"NRA", TableFixture::number(number)},
                {"DATAA", date},
                {"TIPACT", text(kind)}};
    }
};

TEST_P(ActNumberCheck, NumbersGrowWithDatesPerUnitAndYear)
{
    const ActCase &c = GetParam();
    EXPECT_EQ(data.CheckActNumber(c.unit, c.act, c.date, c.number), c.expected) << c.name;
}

// A clash is an equal number, a smaller number dated later or a larger number dated earlier.
// Number 10 on 10 May clashes with no. 12 of 5 May, since 12 > 10 but its date is earlier; number
// 8 on 1 April lies between no. 6 and no. 12 in both respects and passes. Tests are named by index
// because the case names hold blanks and commas, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActNumberCheck,
    testing::Values(ActCase{"same number", "1", "-1", QDate(2010, 6, 1), "12",
                            "Exista deja : DECIZIE nr.12 / 05.05.2010"},
                    ActCase{"larger number, earlier date", "1", "-1", QDate(2010, 5, 10), "10",
                            "Exista deja : DECIZIE nr.12 / 05.05.2010"},
                    ActCase{"smaller number, earlier date", "1", "-1", QDate(2010, 2, 1), "5", ""},
                    ActCase{"a smaller number dated later exists", "1", "-1", QDate(2010, 2, 1),
                            "7", "Exista deja : CERERE nr.6 / 01.03.2010"},
                    ActCase{"fits between", "1", "-1", QDate(2010, 4, 1), "8", ""},
                    ActCase{"next after the last", "1", "-1", QDate(2010, 5, 6), "13", ""},
                    ActCase{"other year", "1", "-1", QDate(2011, 6, 1), "12", ""},
                    ActCase{"first days of a year ignore the last year", "1", "-1",
                            QDate(2010, 1, 1), "1", ""},
                    ActCase{"last days of a year", "1", "-1", QDate(2009, 12, 31), "39",
                            "Exista deja : ADEVERINTA nr.40 / 15.12.2009"},
                    ActCase{"other unit", "3", "-1", QDate(2010, 6, 1), "12", ""},
                    ActCase{"its own unit's number", "2", "-1", QDate(2010, 2, 1), "30",
                            "Exista deja : CERERE nr.30 / 01.02.2010"},
                    ActCase{"same date, larger number", "1", "-1", QDate(2010, 5, 5), "13", ""},
                    ActCase{"same date, smaller number", "1", "-1", QDate(2010, 5, 5), "11", ""},
                    ActCase{"the act itself", "1", "2", QDate(2010, 5, 5), "12", ""},
                    ActCase{"the act itself moved past another", "1", "2", QDate(2010, 2, 1), "12",
                            "Exista deja : CERERE nr.6 / 01.03.2010"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ActNumberStatement, IsBuiltLineByLine)
{
    // The year is a half-open range, from 1 January up to but excluding the next 1 January, so 31
    // December still counts. Both date comparisons are strict, which lets different numbers share
    // a date.
    EXPECT_EQ(
        core::statements::checkActNumber("\"/d/Acte.dbf\"", "4", "-1", QDate(2010, 3, 5), "12"),
        QStringList({"SELECT TIPACT, NRA, DATAA", "FROM \"/d/Acte.dbf\"", "WHERE IDUNIT=4",
                     "AND IDACT<>-1", "AND DATAA>=\"01.01.2010\"", "AND DATAA<\"01.01.2011\"",
                     "AND ((NRA=12) OR (NRA<12 AND DATAA>\"05.03.2010\")",
                     "OR (NRA>12 AND DATAA<\"05.03.2010\"))"}));
}

class ActNumberInput : public testing::Test, public TableFixture
{
};

TEST_F(ActNumberInput, OnlyWholeNumbersReachTheStatement)
{
    data.CreateTables();
    // Each bad text is tried once as the number and once as the unit, with the other arguments
    // valid, so the exception can only be due to that text.
    for (const char *bad : {"", "1) OR (1=1", "12.5", "1 2", "abc"}) {
        EXPECT_THROW(data.CheckActNumber("1", "-1", QDate(2010, 1, 1), bad), std::invalid_argument)
            << bad;
        EXPECT_THROW(data.CheckActNumber(bad, "-1", QDate(2010, 1, 1), "1"), std::invalid_argument)
            << bad;
    }
    EXPECT_THROW(data.CheckActNumber("1", "-1", QDate(), "1"), std::invalid_argument);
}

} // namespace
