// Values into record bytes: padding, truncation, alignment and rounding, values that do not fit.
#include "DbfTestSupport.h"

#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Each case encodes a record of one column, so a failure points at a single conversion rule.
// Numbers round half away from zero on the decimal value as written: 2.5 gives 3, and 2.675 gives
// 2.68 although the nearest double lies slightly below it, where plain binary rounding would give
// 2.67. A negative that rounds to zero loses its sign, so -0.001 becomes 0.00.
TEST(RecordEncoding, OneFieldAtATime)
{
    const struct
    {
        FieldDef field;
        Value value;
        // The column's bytes alone, filled to its full width; the record's leading mark is added
        // in the comparison below.
        QByteArray bytes;
    } cases[] = {
        {{"T", FieldType::Character, 5}, Value::text("abc"), "abc  "},
        {{"T", FieldType::Character, 3}, Value::text("abcdef"), "abc"},
        {{"T", FieldType::Character, 4}, Value(), "    "},
        {{"T", FieldType::Character, 4}, Value::text("\xDE\xFE"), "\xDE\xFE  "},
        {{"N", FieldType::Numeric, 5}, Value::number(42), "   42"},
        {{"N", FieldType::Numeric, 10}, Value::number(1234567890), "1234567890"},
        {{"N", FieldType::Numeric, 8, 2}, Value::number(12.5), "   12.50"},
        {{"N", FieldType::Numeric, 8, 2}, Value::number(2.675), "    2.68"},
        {{"N", FieldType::Numeric, 8, 2}, Value::number(-2.675), "   -2.68"},
        {{"N", FieldType::Numeric, 8, 2}, Value::number(1.005), "    1.01"},
        {{"N", FieldType::Numeric, 5}, Value::number(2.5), "    3"},
        {{"N", FieldType::Numeric, 5}, Value::number(-2.5), "   -3"},
        {{"N", FieldType::Numeric, 5}, Value::number(99999.4), "99999"},
        {{"N", FieldType::Numeric, 6, 2}, Value::number(-0.001), "  0.00"},
        {{"N", FieldType::Numeric, 6, 2}, Value::number(9.999), " 10.00"},
        {{"N", FieldType::Numeric, 8, 3}, Value::number(0.1 + 0.2), "   0.300"},
        {{"N", FieldType::Numeric, 5}, Value(), "     "},
        {{"F", FieldType::Float, 12, 3}, Value::number(-1e6), "-1000000.000"},
        {{"D", FieldType::Date, 8}, Value::date(QDate(2024, 2, 29)), "20240229"},
        {{"D", FieldType::Date, 8}, Value::date(QDate(812, 7, 3)), "08120703"},
        {{"D", FieldType::Date, 8}, Value(), "        "},
        {{"L", FieldType::Logical, 1}, Value::boolean(true), "T"},
        {{"L", FieldType::Logical, 1}, Value::boolean(false), "F"},
        {{"L", FieldType::Logical, 1}, Value(), " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // A record starts with one mark byte, and a space there means the record is live.
        EXPECT_EQ(encodeRecord({c.field}, {c.value}), ' ' + c.bytes);
    }
}

// Text that is too long is cut, but a number never is, since losing digits would change its value.
// The width must be checked after rounding and must count sign and point: 9999.96 with one decimal
// becomes 10000.0, seven characters for a width of six, and -100 needs four where three exist.
TEST(RecordEncoding, RefusesWhatDoesNotFit)
{
    const struct
    {
        FieldDef field;
        Value value;
        // Only a part of the error text, chosen so that it names the column at fault.
        const char *message;
    } cases[] = {
        {{"NRC", FieldType::Numeric, 3}, Value::number(1000), "does not fit column NRC"},
        {{"NRC", FieldType::Numeric, 3}, Value::number(-100), "does not fit column NRC"},
        {{"SALAR", FieldType::Numeric, 6, 1}, Value::number(9999.96), "does not fit column SALAR"},
        {{"BIG", FieldType::Numeric, 20}, Value::number(1e20), "does not fit column BIG"},
        {{"X", FieldType::Numeric, 10},
         Value::number(std::numeric_limits<double>::quiet_NaN()),
         "column X"},
        {{"X", FieldType::Numeric, 10},
         Value::number(std::numeric_limits<double>::infinity()),
         "column X"},
        {{"X", FieldType::Numeric, 10}, Value::text("12"), "wrong type for column X"},
        {{"X", FieldType::Character, 10}, Value::number(12), "wrong type for column X"},
        {{"X", FieldType::Date, 8}, Value::text("20240101"), "wrong type for column X"},
        {{"X", FieldType::Logical, 1}, Value::number(1), "wrong type for column X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            encodeRecord({c.field}, {c.value});
            // Reached only when nothing was thrown; the failure is noted and the remaining cases
            // still run.
            ADD_FAILURE() << "encoded a value that does not fit";
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.message))) << e.text().toStdString();
        }
    }
}

TEST(RecordEncoding, WholeRecordKeepsFieldOrder)
{
    const QList<FieldDef> fields = {{"ID", FieldType::Numeric, 4},
                                    {"NUME", FieldType::Character, 3},
                                    {"ZI", FieldType::Date, 8}};
    // Columns follow the mark with no separators: 1 + 4 + 3 + 8 = 16 bytes, so the first of the
    // four leading spaces is the mark and the other three pad the 7.
    EXPECT_EQ(encodeRecord(fields,
                           {Value::number(7), Value::text("Ana"), Value::date(QDate(2020, 1, 2))}),
              QByteArray("    7Ana20200102"));
    // One value for three columns is an error; the missing ones are not taken as blank.
    EXPECT_THROW(encodeRecord(fields, {Value::number(7)}), EngineError);
}

} // namespace
