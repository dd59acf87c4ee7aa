/*
 * Runs SELECT statements over a small register of units, employees and acts, and compares the rows
 * shown with expected text. A table of cases feeds one parameterised test, so each statement
 * becomes a test with its own freshly filled folder. Separate tests cover what rows alone do not
 * show: column headings, table file names and relative paths, and the memory limit of a session.
 * The expected rows depend on the records and their order in RegisterFixture::SetUp, so a change
 * there has to be carried into this table.
 */
#include "SqlFixture.h"

namespace {

struct SelectCase
{
    const char *name;
    // Line breaks are allowed and reach the query as separate lines, because rows() splits the
    // text at them.
    const char *statement;
    // One string per row, cells joined by tabs, in the order the query must give them. An empty
    // cell keeps its tab, as in "11\t". An empty list means no rows, which differs from a list
    // holding one empty string.
    QStringList expected;
};

// GoogleTest finds this overload through the namespace of its argument and describes the parameter
// with it; without it a failure would show the raw bytes of the struct.
void PrintTo(const SelectCase &c, std::ostream *os)
{
    *os << c.name;
}

// RegisterFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Select : public RegisterFixture, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(Select, GivesRowsInOrder)
{
    // Whole lists are compared, so a missing, extra or misplaced row fails, even where the
    // statement has no ORDER BY.
    EXPECT_EQ(rows(QString::fromLatin1(GetParam().statement)), GetParam().expected);
}

// Some results need tracing. For IDUNIT=1 OR IDUNIT=2 AND NRA>50, the first part gives act 103 and
// the second 102; grouped from the left it would be 102 alone. In the case with parentheses, acts
// 101 and 102 pass the unit and date limits, but 9<12 comes with a date before 05.03.2010 and
// 100>12 with a date after it, so nothing is left. With 50 and 31.12.2010 instead, act 102 passes
// by the last branch: 100>50, and 20.12.2010 is earlier.
const SelectCase selectCases[] = {
    {"record order, deleted skipped",
     "SELECT * FROM {Unitati}",
     {"1\tGamma\tIasi", "2\tAlfa\tCluj", "3\talfa\tArad", "4\tAlfa\tBrasov"}},
    {"order by text is stable and case-aware",
     "SELECT * FROM {Unitati}\nORDER BY NUMEU",
     {"2\tAlfa\tCluj", "4\tAlfa\tBrasov", "1\tGamma\tIasi", "3\talfa\tArad"}},
    {"order by two columns",
     "SELECT IDSAL, NUME FROM {Salariati}\nORDER BY IDUNIT, NUME",
     {"11\tIonescu Ana", "12\tAvram Dan", "10\tPopescu Ion", "13\tPopescu Ion"}},
    {"order by number is numeric",
     "SELECT NRA FROM {Acte} ORDER BY NRA",
     {"1", "3", "9", "12", "100"}},
    {"order by date, descending",
     "SELECT NRA, DATAA FROM {Acte} ORDER BY DATAA DESC",
     {"3\t15.01.2011", "1\t10.01.2011", "100\t20.12.2010", "12\t05.03.2010", "9\t01.02.2010"}},
    {"nulls sort first",
     "SELECT IDSAL, CIDATA FROM {Salariati} ORDER BY CIDATA",
     {"11\t", "12\t31.12.1999", "13\t01.01.2000", "10\t05.03.2010"}},
    {"numbers print shortest", "SELECT SALAR FROM {Salariati}", {"1250.5", "900", "2000", "0.25"}},
    {"distinct names in order",
     "SELECT DISTINCT NUMEU\nFROM {Unitati}\nORDER BY NUMEU",
     {"Alfa", "Gamma", "alfa"}},
    {"distinct with a condition",
     "SELECT DISTINCT TIPACT FROM {Acte} WHERE TIPACT=\"CERERE\" ORDER BY TIPACT",
     {"CERERE"}},
    {"max as MAX1", "SELECT MAX(IDACT) AS MAX1\nFROM {Acte}", {"104"}},
    {"max over no rows is empty", "SELECT MAX(IDACT) AS MAX1 FROM {Acte} WHERE IDUNIT=77", {""}},
    {"number compares as number", "SELECT NRA FROM {Acte} WHERE NRA<12", {"9", "1", "3"}},
    {"quoted number in a numeric column",
     "SELECT NUME FROM {Salariati} WHERE IDSAL=\"12\"",
     {"Avram Dan"}},
    {"negative number",
     "SELECT IDUNIT FROM {Unitati} WHERE IDUNIT>-1 AND IDUNIT<>-1 AND IDUNIT<2",
     {"1"}},
    {"decimals compare exactly", "SELECT IDSAL FROM {Salariati} WHERE SALAR=1250.50", {"10"}},
    {"text ignores trailing blanks",
     "SELECT IDUNIT FROM {Unitati} WHERE NUMEU=\"Alfa   \"",
     {"2", "4"}},
    {"text respects case", "SELECT IDUNIT FROM {Unitati} WHERE NUMEU=\"alfa\"", {"3"}},
    {"text order compares bytes",
     "SELECT NUMEU FROM {Unitati} WHERE NUMEU>\"Alfa\"",
     {"Gamma", "alfa"}},
    {"quoted date compares as date",
     "SELECT NRA FROM {Acte}\nWHERE DATAA>=\"01.01.2011\" AND DATAA<\"01.01.2012\"",
     {"1", "3"}},
    {"date before a year boundary",
     "SELECT IDSAL FROM {Salariati} WHERE CIDATA<\"01.01.2000\"",
     {"12"}},
    {"empty quote finds blank dates",
     "SELECT IDACT FROM {Acte} WHERE DATASTOP=\"\"",
     {"101", "102", "103", "104"}},
    {"blank date is not less than a date",
     "SELECT IDACT FROM {Acte} WHERE DATASTOP<\"01.01.2020\"",
     {"100"}},
    {"or and parentheses",
     "SELECT TIPACT, NRA, DATAA\nFROM {Acte}\nWHERE IDUNIT=2\nAND IDACT<>100\n"
     "AND DATAA>=\"01.01.2010\"\nAND DATAA<\"01.01.2011\"\n"
     "AND ((NRA=12) OR (NRA<12 AND DATAA>\"05.03.2010\")\nOR (NRA>12 AND DATAA<\"05.03.2010\"))",
     {}},
    {"order check finds an earlier larger number",
     "SELECT TIPACT, NRA, DATAA\nFROM {Acte}\nWHERE IDUNIT=2\nAND IDACT<>999\n"
     "AND DATAA>=\"01.01.2010\"\nAND DATAA<\"01.01.2011\"\n"
     "AND ((NRA=50) OR (NRA<50 AND DATAA>\"31.12.2010\")\nOR (NRA>50 AND DATAA<\"31.12.2010\"))",
     {"ACT ADITIONAL\t100\t20.12.2010"}},
    {"and binds tighter than or",
     "SELECT IDACT FROM {Acte} WHERE IDUNIT=1 OR IDUNIT=2 AND NRA>50",
     {"102", "103"}},
    {"literal on the left", "SELECT IDACT FROM {Acte} WHERE 10<NRA", {"100", "102"}},
    {"join with qualified columns",
     "SELECT A.NRA, A.DATAA, A.TIPACT, B.NUME\nFROM {Acte} A\nJOIN {Salariati} B\n"
     "    ON A.IDSAL=B.IDSAL\nJOIN {Unitati} C\n    ON A.IDUNIT=C.IDUNIT\n"
     "WHERE C.NUMEU=\"Alfa\"\nAND A.DATAA>=\"01.01.2010\"\nAND A.DATAA<=\"31.12.2010\"\n"
     "ORDER BY A.NRA",
     {"9\t01.02.2010\tCERERE\tPopescu Ion", "12\t05.03.2010\tDECIZIE\tPopescu Ion",
      "100\t20.12.2010\tACT ADITIONAL\tAvram Dan"}},
    {"join keeps every match",
     "SELECT C.NUMEU, B.NUME FROM {Salariati} B JOIN {Unitati} C ON "
     "C.IDUNIT=B.IDUNIT ORDER BY B.NUME",
     {"Alfa\tAvram Dan", "Gamma\tIonescu Ana", "Alfa\tPopescu Ion", "Alfa\tPopescu Ion"}},
    {"a range keeps record order",
     "SELECT IDACT FROM {Acte} WHERE NRA>=9 AND NRA<=12",
     {"100", "101"}},
    {"an equality keeps record order",
     "SELECT IDACT FROM {Acte} WHERE IDUNIT=2 AND 2=IDUNIT",
     {"100", "101", "102", "104"}},
    {"a false constant condition", "SELECT IDACT FROM {Acte} WHERE 1=2 OR 3<2", {}},
    {"join read from its narrow side keeps the named order",
     "SELECT A.IDACT, C.NUMEU FROM {Acte} A JOIN {Unitati} C ON A.IDUNIT=C.IDUNIT WHERE "
     "C.NUMEU=\"Alfa\"",
     {"100\tAlfa", "101\tAlfa", "102\tAlfa", "104\tAlfa"}},
    {"self join on texts",
     "SELECT C.IDUNIT, D.IDUNIT FROM {Unitati} C JOIN {Unitati} D ON "
     "C.NUMEU=D.NUMEU WHERE C.IDUNIT<>D.IDUNIT",
     {"2\t4", "4\t2"}},
    {"star over a join",
     "SELECT * FROM {Unitati} C JOIN {Salariati} B ON B.IDUNIT=C.IDUNIT "
     "WHERE B.IDSAL=11",
     {"1\tGamma\tIasi\t1\t11\tIonescu Ana\t\t900"}},
    {"min of a date", "SELECT MIN(CIDATA) AS FIRST FROM {Salariati}", {"31.12.1999"}},
    {"max with a condition", "SELECT MAX(NRA) AS MAX1 FROM {Acte} WHERE IDUNIT=2", {"100"}},
    {"lower-case keywords and a closing semicolon",
     "select numeu from {Unitati} where idunit = 4 order by numeu;",
     {"Alfa"}},
};

// The generated test names end in the position of the case, so a case inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Statements, Select, ::testing::ValuesIn(selectCases));

TEST_F(RegisterFixture, ResultColumnsAreNamedAsTheStatementNamesThem)
{
    EXPECT_EQ(header("SELECT * FROM {Unitati}"), QStringList({"IDUNIT", "NUMEU", "LOCU"}));
    // The qualifier is dropped from a heading, and a name given with AS replaces the column's own.
    EXPECT_EQ(header("SELECT A.NRA, A.TIPACT AS KIND FROM {Acte} A"), QStringList({"NRA", "KIND"}));
    EXPECT_EQ(header("SELECT MAX(IDSAL) AS MAX1 FROM {Salariati}"), QStringList({"MAX1"}));
}

TEST_F(RegisterFixture, TableFileNamesMatchWithoutRegardToCase)
{
    // The path is written out here because a {Name} placeholder keeps the spelling given and adds
    // a lower-case .dbf.
    EXPECT_EQ(rows("SELECT NUMEU FROM \"" + path("UNITATI.DBF") + "\" WHERE IDUNIT=1"),
              QStringList({"Gamma"}));
    // A third spelling, this time for writing: the record has to land in the existing file, which
    // the next SELECT reads under its original name.
    exec("INSERT INTO \"" + path("unitati.Dbf") + "\" (IDUNIT, NUMEU) VALUES (5, \"Delta\")");
    EXPECT_EQ(rows("SELECT NUMEU FROM {Unitati} WHERE IDUNIT=5"), QStringList({"Delta"}));
    // QDir name filters ignore case unless told otherwise, so a second file created under another
    // spelling would be listed too and fail the comparison.
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList({QStringLiteral("*.dbf")}, QDir::Files)
                  .filter("unitati", Qt::CaseInsensitive),
              QStringList({"Unitati.dbf"}));
}

TEST_F(RegisterFixture, RelativePathsStartAtTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it must be put back before later tests
    // run.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    QStringList got;
    // failure() turns an EngineError into text, so control still reaches the line that restores
    // the folder; the checks wait until after that.
    QString error =
        failure([&] { got = rows("SELECT NUMEU FROM \"Unitati.dbf\" WHERE IDUNIT=2"); });
    QDir::setCurrent(before);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(got, QStringList({"Alfa"}));
}

} // namespace

namespace {

// A join past the memory limit stops with an error instead of taking the machine's memory;
// the session answers the next statement as before.
TEST_F(SqlFixture, JoinPastTheMemoryLimitStops)
{
    exec("CREATE TABLE {T} (ID NUMERIC(6,0))");
    for (int i = 0; i < 60; ++i)
        exec(QStringLiteral("INSERT INTO {T} (ID) VALUES (%1)").arg(i));
    m_session.setMemoryLimit(1 << 20); // 60^3 rows of three record numbers need 2.5 MB
    // Both conditions hold for every ID from 0 to 59, so the joins filter nothing and ask for 60 *
    // 60 * 60 = 216,000 rows.
    const char *cross = "SELECT A.ID FROM {T} A JOIN {T} B ON B.ID >= 0 JOIN {T} C ON C.ID >= 0";
    EXPECT_EQ(failure([&] { rows(cross); }),
              "The result of the statement needs more than 1 MB of memory");
    // The limit is still 1 MB here. This join matches one row, so it has to succeed in the same
    // session straight after the error.
    EXPECT_EQ(rows("SELECT B.ID FROM {T} A JOIN {T} B ON B.ID = A.ID WHERE A.ID = 7"),
              QStringList({"7"}));
    // With 64 MB the same statement must finish, which ties the earlier error to the limit and not
    // to the statement.
    m_session.setMemoryLimit(qint64(64) << 20);
    EXPECT_EQ(rows(cross).size(), 60 * 60 * 60);
}

} // namespace
