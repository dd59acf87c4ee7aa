#include "SqlFixture.h"

#include "engine/sql/SqlLiteral.h"

namespace {

struct LiteralCase
{
    const char *text;   // UTF-8
    const char *stored; // what the table gives back, UTF-8
};

const LiteralCase literalCases[] = {
    {"ALFA SRL", "ALFA SRL"},
    {"S.C. \"ALFA\" S.R.L.", "S.C.  ALFA  S.R.L."},
    {"\"", ""}, // a lone blank: the table gives texts back without their trailing blanks
    {"X\", N2=\"1", "X , N2= 1"},
    {"Ana\"", "Ana"},
    {"\"\"Ion", "  Ion"},
    {"Ştefan \"Ţăranu\"", "Ştefan  Ţăranu"},
    {"rand 1\nrand \"2\"", "rand 1\nrand  2"},
    {"", ""},
};

void PrintTo(const LiteralCase &c, std::ostream *os)
{
    *os << c.text;
}

class TextLiteral : public SqlFixture, public ::testing::WithParamInterface<LiteralCase>
{
};

// Whatever the text holds, it stays one value of the statement: the column beside it keeps its
// own value and the lookup by the same text finds the row.
TEST_P(TextLiteral, StaysOneValue)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const QString stored = QString::fromUtf8(GetParam().stored);
    exec("CREATE TABLE {T} (N CHAR(40), N2 CHAR(5))");
    exec("INSERT INTO {T} (N, N2) VALUES (" + engine::textLiteral(text) + ", \"keep\")");
    EXPECT_EQ(rows("SELECT N, N2 FROM {T}"), QStringList{stored + "\tkeep"});
    exec("UPDATE {T} SET N2=\"found\" WHERE N=" + engine::textLiteral(text));
    EXPECT_EQ(rows("SELECT N2 FROM {T}"), QStringList{"found"});
}

INSTANTIATE_TEST_SUITE_P(Texts, TextLiteral, ::testing::ValuesIn(literalCases));

TEST_F(SqlFixture, DateLiteralIsTheDateTheTableHolds)
{
    exec("CREATE TABLE {T} (D DATE)");
    for (const QDate &date : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2025, 1, 1)})
        exec("INSERT INTO {T} (D) VALUES (" + engine::dateLiteral(date) + ")");
    EXPECT_EQ(rows("SELECT D FROM {T} WHERE D>=" + engine::dateLiteral(QDate(2024, 2, 29))),
              QStringList({"29.02.2024", "01.01.2025"}));
}

} // namespace
