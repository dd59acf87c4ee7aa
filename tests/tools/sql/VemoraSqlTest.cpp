/*
 * Runs the vemora-sql program as a separate process and compares its output and exit code with
 * exact texts. Statements reach it either as repeated -e arguments or as a script on standard
 * input. Results come back as a header line of column names and then one line per row, with tabs
 * between the columns.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool in a fresh folder, so relative table paths land there.
class VemoraSql : public ::testing::Test
{
protected:
    Outcome run(const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(VEMORA_SQL), args);
        // The input is written and the channel closed at once; without the end of input, a program
        // that reads its script from there would wait for more.
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QTemporaryDir m_dir;
};

TEST_F(VemoraSql, RunsStatementsFromArgumentsInOrder)
{
    // The first INSERT spells the table "acte.DBF" and still reaches Acte.dbf. The second fills
    // one column, so the other three print as empty fields. Row 3 was inserted last but comes
    // first through ORDER BY, and 10.5 is printed without padding to two decimals.
    const Outcome r = run({"-e",
                           "CREATE TABLE \"Acte.dbf\" (NRA DECIMAL(10,0), DATAA DATE, "
                           "TIPACT CHAR(16), SUMA DECIMAL(8,2))",
                           "-e",
                           "INSERT INTO \"acte.DBF\" (NRA, DATAA, TIPACT, SUMA) VALUES (12, "
                           "\"05.03.2010\", \"Decizie Ştefan\", 10.5)",
                           "-e", "INSERT INTO \"Acte.dbf\" (NRA) VALUES (3)", "-e",
                           "SELECT * FROM \"Acte.dbf\"\nORDER BY NRA"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8("NRA\tDATAA\tTIPACT\tSUMA\n"
                                       "3\t\t\t\n"
                                       "12\t05.03.2010\tDecizie Ştefan\t10.5\n"));
    EXPECT_EQ(r.err, QString());
}

TEST_F(VemoraSql, SplitsStandardInputOutsideQuotes)
{
    // The semicolon inside "x;y" belongs to the value; a split there would break both the INSERT
    // and the WHERE.
    const Outcome r = run({}, "CREATE TABLE \"T.dbf\" (A CHAR(10));\n"
                              "INSERT INTO \"T.dbf\" (A) VALUES (\"x;y\");\n\n"
                              "SELECT A FROM \"T.dbf\" WHERE A=\"x;y\";\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "A\nx;y\n");
}

// Scripts saved on the other system end their lines with CR LF; empty statements between
// semicolons and a last statement without one are fine too.
TEST_F(VemoraSql, TakesScriptsWithCarriageReturnsAndEmptyStatements)
{
    const Outcome r = run({}, "CREATE TABLE \"T.dbf\"\r\n(A CHAR(10),\r\nB DATE);;\r\n"
                              "INSERT INTO \"T.dbf\"\r\n(A, B)\r\nVALUES (\"p\",\r\n"
                              "\"01.02.2024\");\r\n ; \r\n"
                              "SELECT B\r\nFROM \"T.dbf\"\r\nWHERE A=\"p\"\r\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "B\n01.02.2024\n");
}

TEST_F(VemoraSql, StopsAtTheFirstFailureWithStatusOne)
{
    struct Case
    {
        QStringList args;
        QString out;
        QString err;
    };
    // In the second case the SELECT on the empty table prints its header "A" before the misspelled
    // statement fails. The DELETE after it would give a different message, so the expected error
    // also shows that it was not run.
    const QList<Case> cases = {
        {{"-e", "SELECT * FROM \"Nimic.dbf\""},
         "",
         "vemora-sql: Table does not exist: Nimic.dbf\n"},
        {{"-e", "CREATE TABLE \"T.dbf\" (A CHAR(2))", "-e", "SELECT A FROM \"T.dbf\"", "-e",
          "SELEC A FROM \"T.dbf\"", "-e", "DELETE FROM \"Nimic.dbf\""},
         "A\n",
         "vemora-sql: Syntax error at line 1, column 1 near 'SELEC'\n"},
    };
    for (const Case &c : cases) {
        // Both cases run in the same folder; the first creates no table, so the second can create
        // T.dbf.
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(VemoraSql, HelpDescribesTheInput)
{
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("-e, --execute <statement>")) << r.out.toStdString();
}

} // namespace
