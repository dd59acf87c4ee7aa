/*
 * Pins down the conversion between decimal text and qint64 values counted in ten-thousandths. The
 * parse cases cover rounding, malformed text and the limits of 64 bits; the format cases compare
 * the text and then parse it again, so the two functions are held to be exact inverses for those
 * values.
 */
#include "core/FixedPoint.h"

#include <gtest/gtest.h>

#include <limits>

namespace fp = core::fixedpoint;

namespace {

struct ParseCase
{
    const char *text;
    // In ten-thousandths, so 420000 stands for 42.
    qint64 expected;
};

class FixedPointParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(FixedPointParse, ReadsTenThousandths)
{
    EXPECT_EQ(fp::parse(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// "1.00015" lies halfway between 10001 and 10002 and goes to the even 10002; "1.00025" lies
// between 10002 and 10003 and also gives 10002. The sign does not change this: "-1.00015" gives
// -10002. Malformed and overflowing texts give 0, so a caller cannot tell them from a real zero by
// the result. The negative limit reaches one step further than the positive one, as in two's
// complement.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedPointParse,
    testing::Values(ParseCase{"42", 420000}, ParseCase{"1.0005", 10005},
                    ParseCase{"1.0005000", 10005}, ParseCase{"12.5", 125000}, ParseCase{"0", 0},
                    ParseCase{"-3.25", -32500}, ParseCase{"+2", 20000}, ParseCase{" 7 ", 70000},
                    ParseCase{"12.", 120000}, ParseCase{".5", 5000}, ParseCase{"0012", 120000},
                    // halves go to the even neighbour, anything past a half goes up
                    ParseCase{"1.00005", 10000}, ParseCase{"1.00015", 10002},
                    ParseCase{"1.00025", 10002}, ParseCase{"1.000050001", 10001},
                    ParseCase{"1.000049999", 10000}, ParseCase{"-1.00015", -10002},
                    ParseCase{"0.00005", 0}, ParseCase{"0.99995", 10000},
                    ParseCase{"9.99999", 100000},
                    // not numbers
                    ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{"1,5", 0},
                    ParseCase{"1.2.3", 0}, ParseCase{".", 0}, ParseCase{"-", 0},
                    ParseCase{"1e3", 0}, ParseCase{"12a", 0}, ParseCase{"1 2", 0},
                    ParseCase{"--1", 0},
                    // the ends of 64 bits
                    ParseCase{"922337203685477.5807", std::numeric_limits<qint64>::max()},
                    ParseCase{"922337203685477.5808", 0},
                    ParseCase{"-922337203685477.5808", std::numeric_limits<qint64>::min()},
                    ParseCase{"-922337203685477.5809", 0}, ParseCase{"99999999999999999999", 0}));

struct FormatCase
{
    qint64 value;
    const char *expected;
};

class FixedPointFormat : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FixedPointFormat, WritesShortestTextThatReadsBack)
{
    const QByteArray text = fp::format(GetParam().value);
    EXPECT_EQ(text, QByteArray(GetParam().expected));
    // Catches a lost digit or sign even where the expected text itself was written wrongly.
    EXPECT_EQ(fp::parse(text), GetParam().value);
}

// Trailing zeros go, and the point with them when no fraction is left: 64710000 becomes "6471".
// Small values are padded, 5 to "0.0005", and -5000 keeps its sign though its whole part is 0. The
// smallest qint64 needs care because its negation does not fit the type.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedPointFormat,
    testing::Values(FormatCase{420000, "42"}, FormatCase{10005, "1.0005"},
                    FormatCase{125000, "12.5"}, FormatCase{0, "0"}, FormatCase{64710000, "6471"},
                    FormatCase{5, "0.0005"}, FormatCase{-32500, "-3.25"}, FormatCase{-5000, "-0.5"},
                    FormatCase{std::numeric_limits<qint64>::max(), "922337203685477.5807"},
                    FormatCase{std::numeric_limits<qint64>::min(), "-922337203685477.5808"}));

} // namespace
