// The numbers a table's derived columns read straight from field bytes must be those the
// fields' values give, for every form a field may hold.
#include "engine/sql/FieldNumber.h"
#include "engine/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::FieldDef;
using engine::FieldType;

// Compares engine::sql::fieldNumber, which works on raw field bytes, with a reference that goes
// through engine::decodeField and the Value it returns. The reference passes a number on as it is,
// turns a date into its Julian day and gives NaN for anything else. The first test feeds chosen
// byte forms of several field types, the second sweeps whole years of dates. Both test for NaN
// apart from the other numbers, because NaN compares unequal even to itself.
double byValue(const FieldDef &f, const char *bytes)
{
    const engine::Value v = engine::decodeField(f, bytes);
    if (v.isNumber())
        return v.toNumber();
    return v.isDate() ? double(v.toDate().toJulianDay()) : std::nan("");
}

TEST(FieldNumber, ReadsWhatTheFieldsValueHolds)
{
    const FieldDef whole{"N", FieldType::Numeric, 6, 0};
    // Seventeen digits go past 2^53 = 9007199254740992, above which a double no longer holds every
    // integer: 12345678901234567 becomes 12345678901234568. Both ways of reading must round alike.
    const FieldDef wide{"W", FieldType::Numeric, 17, 0};
    const FieldDef amount{"A", FieldType::Float, 8, 2};
    const FieldDef day{"D", FieldType::Date, 8, 0};
    const FieldDef text{"T", FieldType::Character, 6, 0};
    const FieldDef flag{"L", FieldType::Logical, 1, 0};
    const struct
    {
        const FieldDef &field;
        // Must be as long as the field is wide, since only the pointer is handed on. The case with
        // NUL bytes gives its length, as a plain C string would end at the first NUL.
        QByteArray bytes;
    } cases[] = {
        {whole, "    12"},
        {whole, "   +12"},
        {whole, "   -12"},
        {whole, "   +-5"},
        {whole, "   -0 "},
        {whole, "      "},
        {whole, QByteArray("\0\0\0\0\0"
                           "7",
                           6)},
        {whole, "007   "},
        {whole, "  1.5 "},
        {whole, "  1e5 "},
        {whole, "******"},
        {whole, "  1 2 "},
        {whole, "     -"},
        {whole, "     +"},
        {whole, " --5  "},
        {whole, "  nan "},
        {wide, "12345678901234567"},
        {wide, "  999999999999999"},
        {wide, "-9999999999999999"},
        {amount, "  -3.25 "},
        {amount, "   .5   "},
        {day, "20240229"},
        {day, "20230229"},
        {day, "        "},
        {day, "00000000"},
        {day, "2024 101"},
        {day, "20241301"},
        {day, "19000101"},
        {day, "99991231"},
        {text, "  12  "},
        {flag, "T"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const double expected = byValue(c.field, c.bytes.constData());
        const double read = engine::sql::fieldNumber(c.field, c.bytes.constData());
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(read)) << read;
        } else {
            EXPECT_EQ(read, expected);
            // 0.0 == -0.0 holds, so the comparison above cannot see a lost sign.
            EXPECT_EQ(std::signbit(read), std::signbit(expected)) << read; // -0 stays -0
        }
    }
}

// Every day of years around the leap rules' edges, with the days and months just outside
// each month too: the day numbers read from the digits must be QDate's, and the dates it
// refuses must be Null.
TEST(FieldNumber, ReadsEveryDateAsQDateDoes)
{
    const FieldDef day{"D", FieldType::Date, 8, 0};
    // 1700, 1800, 1900 and 2100 divide by 100 but not by 400 and have no 29 February; 1600, 2000
    // and 2400 have one.
    std::vector<int> years = {1, 4, 100, 400, 1582, 1600, 1700, 1800, 2100, 2400, 9999};
    for (int y = 1896; y <= 2104; ++y)
        years.push_back(y);
    for (const int y : years) {
        for (int m = 0; m <= 13; ++m) {
            for (int d = 0; d <= 32; ++d) {
                // Zero padding keeps the text at eight digits: year 4, month 3, day 9 gives
                // 00040309.
                const QByteArray bytes = QByteArray::number(y).rightJustified(4, '0') +
                                         QByteArray::number(m).rightJustified(2, '0') +
                                         QByteArray::number(d).rightJustified(2, '0');
                const double expected = byValue(day, bytes.constData());
                const double read = engine::sql::fieldNumber(day, bytes.constData());
                // ASSERT ends the test at the first wrong date, so one mistake does not print
                // thousands of failures.
                if (std::isnan(expected))
                    ASSERT_TRUE(std::isnan(read)) << bytes.constData() << " read as " << read;
                else
                    ASSERT_EQ(read, expected) << bytes.constData();
            }
        }
    }
}

} // namespace
