/*
 * Feeds refused statements to the session and checks the message and, for the table of cases, that
 * the table files stay byte for byte as they were. The failure helper runs a lambda and hands back
 * the error text, so messages are compared as strings. The separate tests hold the limits on
 * nesting and on the number of conditions from both sides, and show that a changing statement
 * cannot be opened like a SELECT.
 */
#include "SqlFixture.h"

namespace {

struct ErrorCase
{
    const char *name;
    const char *statement;
    const char *error; // {dir} stands for the fixture folder
};

void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class Error : public RegisterFixture, public ::testing::WithParamInterface<ErrorCase>
{
protected:
    // The table files as they are, to show that a failing statement changed nothing.
    QList<QByteArray> files() const
    {
        // Each call reads the files anew and in the same order, so two results can be compared
        // piece by piece. A case that aims at another table needs that table added here.
        return {fileBytes("Unitati.dbf"), fileBytes("Salariati.dbf"), fileBytes("Acte.dbf")};
    }
};

TEST_P(Error, ReportsAndChangesNothing)
{
    const ErrorCase &c = GetParam();
    const QList<QByteArray> before = files();
    const QString statement = QString::fromLatin1(c.statement);
    const QString got = failure([&] {
        // The match is case-sensitive: the case written as "select * from" goes to exec and gets
        // its refusal there, while in upper case it would go to rows.
        if (statement.startsWith("SELECT"))
            rows(statement);
        else
            exec(statement);
    });
    // Between '*' stands the part of a table layer's text that matters here.
    QString expected = QString::fromLatin1(c.error).replace("{dir}", m_dir.path());
    // Taking off the first and last character leaves the bare text, so "*does not fit column
    // IDUNIT*" passes when the message contains the words between the asterisks.
    if (expected.startsWith('*'))
        EXPECT_TRUE(got.contains(expected.mid(1).chopped(1))) << got.toStdString();
    else
        EXPECT_EQ(got, expected);
    // Comparing inside EXPECT_TRUE keeps the binary content of the tables out of the failure
    // message.
    EXPECT_TRUE(files() == before);
}

// Lines and columns count from 1: in "SET NUMEU= WHERE" the W stands in column 12, and "DELETE
// FROM", 11 characters long, ends too early at column 12. Unknown columns are reported in upper
// case, so idunitx comes back as IDUNITX. In the update with SALAR=123456789 the NUME before it is
// valid, yet it must not reach the file either.
const ErrorCase errorCases[] = {
    {"select from a missing table", "SELECT * FROM {Nimic}",
     "Table does not exist: {dir}/Nimic.dbf"},
    {"join a missing table", "SELECT * FROM {Acte} A JOIN {Nimic} B ON A.IDSAL=B.IDSAL",
     "Table does not exist: {dir}/Nimic.dbf"},
    {"insert into a missing table", "INSERT INTO {Nimic} (A) VALUES (1)",
     "Table does not exist: {dir}/Nimic.dbf"},
    {"update a missing table", "UPDATE {Nimic} SET A=1 WHERE A=2",
     "Table does not exist: {dir}/Nimic.dbf"},
    {"delete from a missing table", "DELETE FROM {Nimic} WHERE A=2",
     "Table does not exist: {dir}/Nimic.dbf"},
    {"unknown column in the list", "SELECT NUMEU, NUMEX FROM {Unitati}", "Unknown column NUMEX"},
    {"unknown column in WHERE", "SELECT * FROM {Unitati} WHERE idunitx=1",
     "Unknown column IDUNITX"},
    {"unknown column in ORDER BY", "SELECT * FROM {Unitati} ORDER BY NUME", "Unknown column NUME"},
    {"unknown alias", "SELECT X.NRA FROM {Acte} A", "Unknown column X.NRA"},
    {"unknown column in INSERT", "INSERT INTO {Unitati} (IDUNIT, NUMEX) VALUES (5, \"a\")",
     "Unknown column NUMEX"},
    {"unknown column in SET", "UPDATE {Unitati} SET NUMEU=\"a\", NUMEX=\"b\" WHERE IDUNIT=1",
     "Unknown column NUMEX"},
    {"unknown column in DELETE", "DELETE FROM {Unitati} WHERE NUMEX=1", "Unknown column NUMEX"},
    {"ambiguous column in a join",
     "SELECT IDSAL FROM {Acte} A JOIN {Salariati} B ON A.IDSAL=B.IDSAL", "Ambiguous column IDSAL"},
    {"misspelt keyword on the fourth line",
     "SELECT *\nFROM {Unitati}\nWHERE IDUNIT=1\n  ORDR BY NUMEU",
     "Syntax error at line 4, column 3 near 'ORDR'"},
    {"missing value", "UPDATE {Unitati}\nSET NUMEU= WHERE IDUNIT=1",
     "Syntax error at line 2, column 12 near 'WHERE'"},
    {"unterminated text", "SELECT * FROM {Unitati}\nWHERE NUMEU=\"Alfa",
     "Syntax error at line 2, column 13 near '\"Alfa'"},
    {"statement cut short", "DELETE FROM",
     "Syntax error at line 1, column 12: the statement ends too early"},
    {"a number too wide for its column", "INSERT INTO {Unitati} (IDUNIT) VALUES (12345678901)",
     "*does not fit column IDUNIT*"},
    {"a number too wide in an update",
     "UPDATE {Salariati} SET NUME=\"Nou\", SALAR=123456789 WHERE IDUNIT=2",
     "*does not fit column SALAR*"},
    {"a text in a numeric column", "INSERT INTO {Acte} (IDACT, NRA) VALUES (200, \"doi\")",
     "Not a number for column NRA: \"doi\""},
    {"not a date", "UPDATE {Acte} SET DATAA=\"2010-03-05\" WHERE IDACT=100",
     "Not a date for column DATAA: \"2010-03-05\""},
    {"not a date in a condition", "DELETE FROM {Acte} WHERE DATAA<\"31.02.2010\"",
     "Not a date for column DATAA: \"31.02.2010\""},
    {"fewer values than columns", "INSERT INTO {Unitati} (IDUNIT, NUMEU) VALUES (5)",
     "INSERT names 2 columns but gives 1 values"},
    {"a column named twice", "INSERT INTO {Unitati} (IDUNIT, IDUNIT) VALUES (5, 6)",
     "Column named twice: IDUNIT"},
    {"a table that exists", "CREATE TABLE {Unitati} (A CHAR(2))",
     "Table already exists: {dir}/Unitati.dbf"},
    {"a SELECT executed", "select * from {Unitati}", "A SELECT is opened, not executed"},
    {"MAX beside a plain column", "SELECT NRA, MAX(IDACT) AS MAX1 FROM {Acte}",
     "Column NRA cannot stand beside MAX or MIN"},
};

INSTANTIATE_TEST_SUITE_P(Statements, Error, ::testing::ValuesIn(errorCases));

TEST_F(RegisterFixture, DeepOrLongConditionsAreRefused)
{
    // 201 pairs of parentheses are one too many, while the 200 further down must still be accepted
    // and find their record.
    const QString deep =
        "SELECT * FROM {Acte} WHERE " + QString(201, '(') + "NRA=1" + QString(201, ')');
    EXPECT_EQ(failure([&] { rows(deep); }), "Statement nested too deeply");
    const QString fine =
        "SELECT IDACT FROM {Acte} WHERE " + QString(200, '(') + "NRA=1" + QString(200, ')');
    EXPECT_EQ(rows(fine), QStringList({"103"}));
    QStringList terms;
    // NRA=0 to NRA=5000 make 5001 conditions, one more than is accepted.
    for (int i = 0; i < 5001; ++i)
        terms << QStringLiteral("NRA=%1").arg(i);
    EXPECT_EQ(failure([&] { rows("SELECT * FROM {Acte} WHERE " + terms.join(" OR ")); }),
              "Statement has too many conditions");
    // Without NRA=5000 exactly 5000 conditions remain, and the statement has to run and return all
    // five records.
    terms.removeLast();
    EXPECT_EQ(rows("SELECT IDACT FROM {Acte} WHERE " + terms.join(" OR ")),
              QStringList({"100", "101", "102", "103", "104"}));
}

TEST_F(RegisterFixture, OnlySelectsOpen)
{
    // The DELETE has no WHERE, so had it run, the table would be empty and the check below would
    // not find record 100.
    EXPECT_EQ(failure([&] { m_session.select(cp1250::encode(expand("DELETE FROM {Acte}"))); }),
              "Only a SELECT can be opened");
    EXPECT_EQ(rows("SELECT IDACT FROM {Acte} WHERE IDACT=100"), QStringList({"100"}));
}

} // namespace
