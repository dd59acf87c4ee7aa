/*
 * Pins how numbers become text and how dates turn into text and back. Each test walks its own
 * table of inputs and expected results with checks that do not stop the loop, so one wrong row
 * does not hide those after it.
 */
#include "engine/dbf/Value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// In binary 0.1 + 0.2 lies slightly above 0.3, so the text must not carry every digit of the
// double. Exponents, a minus on zero and NaN are kept out too.
TEST(FormatNumber, ShortestDecimalForm)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {12, "12"},
        {1250.5, "1250.5"},
        {-3.25, "-3.25"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {1e20, "100000000000000000000"},
        {9999999999.0, "9999999999"},
        {-2500.01, "-2500.01"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine::formatNumber(c.value), QByteArray(c.text)) << c.text;
}

// An empty text stands for a null date, a day that does not exist and a year outside four digits,
// such as 10000 or -5.
TEST(FormatDate, DayMonthYearWithLeadingZeros)
{
    const struct
    {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2024, 3, 5), "05.03.2024"},
        {QDate(1999, 12, 31), "31.12.1999"},
        {QDate(2024, 2, 29), "29.02.2024"},
        {QDate(812, 1, 9), "09.01.0812"},
        {QDate(), ""},
        {QDate(2023, 2, 29), ""},
        {QDate(10000, 1, 1), ""},
        {QDate(-5, 1, 1), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine::formatDate(c.date), QString::fromLatin1(c.text)) << c.text;
}

// A one-digit day, a two-digit year, slashes or a leading blank give a null date, as does
// 29.02.2023, since 2023 is no leap year.
TEST(ParseDate, OnlyTheProgramsOwnForm)
{
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"05.03.2024", QDate(2024, 3, 5)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"09.01.0812", QDate(812, 1, 9)},
        {"29.02.2023", QDate()},
        {"5.3.2024", QDate()},
        {"05.03.24", QDate()},
        {"05/03/2024", QDate()},
        {" 05.03.2024", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine::parseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

} // namespace
