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
    QStringList expected;
};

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

TEST_F(SqlFixture, TextsTravelAsCodePage1250)
{
    exec("CREATE TABLE {T} (N CHAR(20))");
    const QString name = QString::fromUtf8("Ştefan Ţăranu");
    exec("INSERT INTO {T} (N) VALUES (\"" + name + "\")");
    EXPECT_EQ(rows("SELECT N FROM {T} WHERE N=\"" + name + "\""), QStringList({name}));
}

} // namespace
