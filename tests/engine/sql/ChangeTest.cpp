/*
 * Runs INSERT, UPDATE, DELETE and CREATE TABLE through the fixture and checks what they leave in
 * the table files. A table of cases covers the first three by the count exec returns and by a
 * SELECT afterwards; the separate tests look at the declared fields, at raw bytes and at what
 * Python DBF libraries read from the same file. A name in braces stands for a table file in the
 * fixture folder, so {Peer} is Peer.dbf there.
 */
#include "SqlFixture.h"

#include <QProcess>

namespace {

// Each case runs one changing statement, then reads the table back.
struct ChangeCase
{
    const char *name;
    const char *statement;
    int affected;
    const char *check;
    // One string a row with the columns joined by tabs; a blank value is an empty piece, so five
    // columns with only the second set to 20 read as a tab, 20 and three tabs.
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase; without it a failure would print the struct as raw bytes.
void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Change : public RegisterFixture, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(Change, TakesEffect)
{
    const ChangeCase &c = GetParam();
    EXPECT_EQ(exec(QString::fromLatin1(c.statement)), c.affected);
    EXPECT_EQ(rows(QString::fromLatin1(c.check)), c.expected);
}

// The expected rows build on those the fixture starts with, so a change there has to be carried
// through here. Values are fitted to their column on writing: 10.126 becomes 10.13, a long text is
// cut and an empty text clears a date. Of the deletes, IDACT<102 takes 100 and 101 and leaves 102
// to 104.
const ChangeCase changeCases[] = {
    {"insert appends at the end",
     "INSERT INTO {Unitati}\n(IDUNIT, NUMEU, LOCU)\nVALUES (\n7,\n\"Beta\",\n\"Deva\")",
     1,
     "SELECT * FROM {Unitati}",
     {"1\tGamma\tIasi", "2\tAlfa\tCluj", "3\talfa\tArad", "4\tAlfa\tBrasov", "7\tBeta\tDeva"}},
    {"insert leaves unnamed columns blank",
     "INSERT INTO {Salariati} (IDSAL) VALUES (20)",
     1,
     "SELECT IDUNIT, IDSAL, NUME, CIDATA, SALAR FROM {Salariati} WHERE IDSAL=20",
     {"\t20\t\t\t"}},
    {"quoted numbers and dates are typed",
     "INSERT INTO {Salariati} (IDUNIT, IDSAL, CIDATA, SALAR) VALUES (\"3\", \"21\", "
     "\"29.02.2024\", "
     "\"12.5\")",
     1,
     "SELECT IDUNIT, CIDATA, SALAR FROM {Salariati} WHERE IDSAL=21 AND SALAR>12",
     {"3\t29.02.2024\t12.5"}},
    {"a long text keeps its first characters",
     "INSERT INTO {Unitati} (IDUNIT, LOCU) VALUES (8, \"Targu Mures si Sighisoara\")",
     1,
     "SELECT LOCU FROM {Unitati} WHERE IDUNIT=8",
     {"Targu Mures"}},
    {"decimals are rounded to the column",
     "UPDATE {Salariati} SET SALAR=10.126 WHERE IDSAL=11",
     1,
     "SELECT SALAR FROM {Salariati} WHERE IDSAL=11",
     {"10.13"}},
    {"update several columns of matching rows",
     "UPDATE {Salariati}\nSET NUME=\"Pop Ion\",\nCIDATA=\"\"\nWHERE NUME=\"Popescu Ion\"",
     2,
     "SELECT IDSAL, NUME, CIDATA FROM {Salariati} ORDER BY IDSAL",
     {"10\tPop Ion\t", "11\tIonescu Ana\t", "12\tAvram Dan\t31.12.1999", "13\tPop Ion\t"}},
    {"update without a match changes nothing",
     "UPDATE {Unitati} SET NUMEU=\"X\" WHERE IDUNIT=-1",
     0,
     "SELECT NUMEU FROM {Unitati}",
     {"Gamma", "Alfa", "alfa", "Alfa"}},
    {"update skips deleted rows",
     "UPDATE {Unitati} SET LOCU=\"Zalau\"",
     4,
     "SELECT LOCU FROM {Unitati}",
     {"Zalau", "Zalau", "Zalau", "Zalau"}},
    {"delete by a smaller id",
     "DELETE FROM {Acte}\nWHERE IDACT<102",
     2,
     "SELECT IDACT FROM {Acte}",
     {"102", "103", "104"}},
    {"delete by the parent id",
     "DELETE FROM {Acte} WHERE IDUNIT=2",
     4,
     "SELECT IDACT FROM {Acte}",
     {"103"}},
    {"delete everything", "DELETE FROM {Unitati}", 4, "SELECT * FROM {Unitati}", {}},
};

INSTANTIATE_TEST_SUITE_P(Statements, Change, ::testing::ValuesIn(changeCases));

TEST_F(SqlFixture, CreateTableWritesTheDeclaredFields)
{
    exec("CREATE TABLE {Log} (\nIDLOG DECIMAL(10,0),\nDATAL DATE,\nORA CHAR(12),\n"
         "ACTIUNE CHAR(120),\nUTILIZATOR CHAR(16))");
    const engine::TablePtr t = m_session.tables().read(path("Log.dbf"));
    // Stops on a wrong count, because the indexes below, up to 3, could otherwise run past the end
    // of the list.
    ASSERT_EQ(t->fields().size(), 5);
    const engine::FieldDef &id = t->fields()[0];
    EXPECT_EQ(id.name, "IDLOG");
    EXPECT_EQ(id.type, engine::FieldType::Numeric);
    EXPECT_EQ(id.width, 10);
    EXPECT_EQ(t->fields()[1].type, engine::FieldType::Date);
    EXPECT_EQ(t->fields()[3].width, 120);
    EXPECT_EQ(t->recordCount(), 0);
}

// What other tools read from a table the dialect wrote.
TEST_F(RegisterFixture, PeerReaderSeesTheWrittenRows)
{
    exec("UPDATE {Unitati} SET LOCU=\"Bacau\" WHERE IDUNIT=2");
    QProcess python;
    python.start(QStringLiteral(VEMORA_PYTHON),
                 {"-c",
                  "import dbfread,sys\n"
                  "for r in dbfread.DBF(sys.argv[1], encoding='cp1250'):\n"
                  "  print(int(r['IDUNIT']), r['NUMEU'], r['LOCU'])",
                  path("Unitati.dbf")});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"1 Gamma Iasi", "2 Alfa Bacau", "3 alfa Arad", "4 Alfa Brasov"}));
}

// Returns the script's standard output, or "failed: " with its error output when it does not end
// within 30 seconds or exits with a nonzero code. Callers compare the result with the output they
// expect, so a Python error shows in the test's message. A script that prints nothing gives an
// empty string.
QString runPython(const QString &script, const QStringList &args)
{
    QProcess python;
    python.start(QStringLiteral(VEMORA_PYTHON), QStringList{"-c", script} + args);
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "failed: " + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

// A table another program wrote, with a logical field the engine only reads and an overflow
// marker in a number: an update leaves the fields it does not set byte for byte as they were.
TEST_F(SqlFixture, UpdateKeepsTheOtherFieldsOfAPeerTable)
{
    const QString file = path("Peer.dbf");
    ASSERT_EQ(runPython("import dbf,sys\n"
                        "t = dbf.Table(sys.argv[1], 'NUME C(10); ACTIV L; SUMA N(8,2)', "
                        "codepage='cp1250', dbf_type='db3')\n"
                        "t.open(dbf.READ_WRITE)\n"
                        "t.append(('Ana', True, 12.5))\n"
                        "t.append(('Dan', False, 3))\n"
                        "t.close()\n",
                        {file}),
              QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray head = f.read(12);
    // A DBF header keeps its own length in bytes 8 and 9 and the record length in bytes 10 and 11,
    // low byte first.
    const int headerLength = uchar(head[8]) | uchar(head[9]) << 8;
    const int recordLength = uchar(head[10]) | uchar(head[11]) << 8;
    // Skips the header and Ana's whole record, then Dan's deletion flag (1 byte), NUME (10) and
    // ACTIV (1). With records of 1 + 10 + 1 + 8 = 20 bytes, his SUMA begins 32 bytes after the
    // header.
    const qint64 sumaOfDan = headerLength + recordLength + 1 + 10 + 1;
    ASSERT_TRUE(f.seek(sumaOfDan));
    ASSERT_EQ(f.write("********"), 8);
    // Closing writes out what QFile still buffers, so the UPDATE below finds the asterisks in the
    // file.
    f.close();

    // Ana matches by 12.5 > 10 and Dan by name, so the update also covers the record whose SUMA
    // holds no number.
    EXPECT_EQ(exec("UPDATE {Peer} SET NUME=\"Ion\" WHERE NUME=\"Dan\" OR SUMA>10"), 2);
    EXPECT_EQ(fileBytes("Peer.dbf").mid(sumaOfDan, 8), "********");
    EXPECT_EQ(
        runPython("import dbfread,sys\n"
                  "for r in dbfread.DBF(sys.argv[1], encoding='cp1250', raw=True):\n"
                  "  print(r['NUME'].decode().strip(), r['ACTIV'].decode(), r['SUMA'].decode())",
                  {file}),
        "Ion T    12.50\nIon F ********\n");
}

TEST_F(SqlFixture, TextsTravelAsCodePage1250)
{
    exec("CREATE TABLE {T} (N CHAR(20))");
    // Each of these letters takes one byte in code page 1250. The name goes into both the stored
    // value and the WHERE text, so the row is found only if both are encoded alike, and reading
    // has to decode it to the same string.
    const QString name = QString::fromUtf8("Ştefan Ţăranu");
    exec("INSERT INTO {T} (N) VALUES (\"" + name + "\")");
    EXPECT_EQ(rows("SELECT N FROM {T} WHERE N=\"" + name + "\""), QStringList({name}));
}

} // namespace
