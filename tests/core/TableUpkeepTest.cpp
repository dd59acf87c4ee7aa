#include "TableFixture.h"

#include "core/IniFile.h"
#include "core/SettingsError.h"
#include "core/TableSchemas.h"
#include "engine/dbf/IndexFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// googletest builds a new object for each test, so each one starts with its own empty folder and
// session.
class TableUpkeep : public testing::Test, public TableFixture
{
protected:
    QByteArray bytes(const QString &fileName) const
    {
        QFile file(path(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the settings file directly, past DataModule. The marker keeps a missing counter apart
    // from an empty one.
    QString counter(const char *key) const
    {
        return QString::fromLatin1(
            core::IniFile(data.settingsPath()).value("INDEX", key).value_or("<absent>"));
    }
};

// "NAME DECIMAL(10,2)" as the engine should have laid the field out.
engine::FieldDef declared(const QString &column)
{
    // The bracketed part is optional because DATE has none, and so is the scale. A declaration
    // that does not match leaves the captures empty and falls through to a nameless date field,
    // which then fails the comparison.
    static const QRegularExpression form(R"(^(\w+) (DECIMAL|CHAR|DATE)(?:\((\d+)(?:,(\d+))?\))?$)");
    const QRegularExpressionMatch m = form.match(column);
    engine::FieldDef field;
    field.name = m.captured(1).toLatin1();
    if (m.captured(2) == "DECIMAL") {
        field.type = engine::FieldType::Numeric;
        field.width = m.captured(3).toInt();
        field.decimals = m.captured(4).toInt();
    } else if (m.captured(2) == "CHAR") {
        // Type and decimals keep the values a new FieldDef starts with.
        field.width = m.captured(3).toInt();
    } else {
        field.type = engine::FieldType::Date;
        // A dBASE date is stored as eight digits, year, month and day.
        field.width = 8;
    }
    return field;
}

TEST_F(TableUpkeep, EmptyFolderGetsEveryTableUnderItsName)
{
    data.CreateTables();
    QStringList names = QDir(dir.path()).entryList(QDir::Files);
    names.sort();
    // The settings file first, so that tables never stand without one.
    EXPECT_EQ(names, QStringList({"Acte.dbf", "ActeX.dbf", "CIM.dbf", "CIMX.dbf", "LOG.DBF",
                                  "Salariati.DBF", "SalariatiX.dbf", "Unitati.DBF", "UnitatiX.dbf",
                                  "Vemora.set"}));
    for (const core::tables::TableDef &table : core::tables::everyTable()) {
        const engine::TablePtr read = session.tables().read(path(table.createdFile));
        EXPECT_EQ(read->recordCount(), 0);
        ASSERT_EQ(read->fields().size(), table.columns.size()) << table.name.toStdString();
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const engine::FieldDef want = declared(table.columns[i]);
            const engine::FieldDef &got = read->fields()[i];
            EXPECT_EQ(got.name, want.name);
            EXPECT_EQ(got.type, want.type) << want.name.constData();
            EXPECT_EQ(got.width, want.width) << want.name.constData();
            EXPECT_EQ(got.decimals, want.decimals) << want.name.constData();
        }
    }
}

TEST(TableStatements, CreateStatementOneColumnPerLine)
{
    // The table name goes in as given, quotes included. The opening bracket joins the first column
    // and the closing one the last, so neither gets a line of its own.
    EXPECT_EQ(core::tables::createStatement(core::tables::byName("Log"), "\"/d/LOG.DBF\""),
              QStringList({"CREATE TABLE \"/d/LOG.DBF\"", "(IDLOG DECIMAL(10,0),", "DATAL DATE,",
                           "ORA CHAR(12),", "ACTIUNE CHAR(120),", "UTILIZATOR CHAR(16))"}));
}

TEST_F(TableUpkeep, AFolderOfTheFiveAloneGetsItsCompanionsAndKeepsTheFive)
{
    data.CreateTables();
    append("Unitati.dbf", {{{"IDUNIT", number(4)}, {"NUMEU", text("ALFA")}}});
    for (const core::tables::TableDef &companion : core::tables::companions())
        ASSERT_TRUE(QFile::remove(path(core::tables::fileName(companion))));
    std::map<QString, QByteArray> five;
    for (const core::tables::TableDef &table : core::tables::all())
        five[table.createdFile] = bytes(table.createdFile);

    data.CreateTables();
    for (const auto &[file, before] : five)
        EXPECT_EQ(bytes(file), before) << file.toStdString();
    for (const core::tables::TableDef &companion : core::tables::companions()) {
        EXPECT_EQ(companion.columns.first().section(u' ', 0, 0),
                  core::tables::byName(companion.companionOf).columns.first().section(u' ', 0, 0))
            << "a companion's first column is its table's first, so one condition clears both";
        EXPECT_TRUE(companion.columns.contains(companion.idColumn + " DECIMAL(10,0)"));
        EXPECT_EQ(session.tables().read(path(companion.createdFile))->recordCount(), 0);
    }
}

TEST(TableLists, EachTableIsFollowedByItsCompanions)
{
    namespace t = core::tables;
    QStringList names;
    for (const t::TableDef &table :
         t::withCompanions({t::units(), t::employees(), t::contracts(), t::acts()}))
        names << table.name;
    EXPECT_EQ(names, QStringList({"Unitati", "UnitatiX", "Salariati", "SalariatiX", "CIM", "CIMX",
                                  "Acte", "ActeX"}));
}

TEST_F(TableUpkeep, ExistingFileInAnyCaseIsNeverReplaced)
{
    data.CreateTables();
    append("Acte.dbf", {{{"IDACT", number(7)}}});
    // On a case-sensitive file system a check for the exact name would miss this file and create a
    // second table beside it.
    ASSERT_TRUE(QFile::rename(path("Acte.dbf"), path("ACTE.DBF")));
    const QByteArray before = bytes("ACTE.DBF");

    data.CreateTables();
    EXPECT_FALSE(QFile::exists(path("Acte.dbf")));
    EXPECT_EQ(bytes("ACTE.DBF"), before);
}

TEST_F(TableUpkeep, SyncRaisesEachCounterToTheLargestIdPlusOneNeverLower)
{
    data.CreateTables();
    append("Unitati.dbf",
           {{{"IDUNIT", number(3)}}, {{"IDUNIT", number(41)}}, {{"IDUNIT", number(9)}}});
    append("Acte.dbf", {{{"IDACT", number(120)}}});
    // SetIdCounter takes ten-thousandths, so 500000 reads back as 50. The largest IDUNIT is 41,
    // and 42 is below 50, so the counter stays; for IDACT 120 + 1 = 121 is above 3 and replaces
    // it.
    data.SetIdCounter("IDUNIT", 500000); // above: stays, another workstation may hold 42..49
    data.SetIdCounter("IDSAL", 70000);   // empty table: stays
    data.SetIdCounter("IDACT", 30000);   // below: raised
    data.SetIdCounter("IDLOG", 990000);  // never synchronised
    data.SyncIdCounters();
    EXPECT_EQ(counter("IDUNIT"), "50");
    EXPECT_EQ(counter("IDSAL"), "7");
    // This counter was not set and its table is empty, so it starts at 1.
    EXPECT_EQ(counter("IDCIM"), "1");
    EXPECT_EQ(counter("IDACT"), "121");
    EXPECT_EQ(counter("IDLOG"), "99");
}

// Whatever set a counter back (a restore, an older installation, a hand edit, a counter
// that cannot be read), the next id lies above every id of its table.
TEST_F(TableUpkeep, NoCounterHandsOutAnIdAtOrBelowItsTablesLargest)
{
    data.CreateTables();
    append("Unitati.dbf", {{{"IDUNIT", number(41)}}, {{"IDUNIT", number(3)}}});
    append("LOG.DBF", {{{"IDLOG", number(12)}}});
    const QByteArray unreadable("7\0junk", 6);
    for (const QByteArray &stored : {QByteArray("7"), unreadable, QByteArray(), QByteArray("41")}) {
        core::IniFile(data.settingsPath()).setValue("INDEX", "IDUNIT", stored);
        EXPECT_EQ(data.NextIds({"IDUNIT", "idunit"}), QStringList({"42", "43"})) << stored.data();
    }
    data.SetIdCounter("IDUNIT", 500000); // above: another workstation may hold 42..49
    EXPECT_EQ(data.NextId("IDUNIT"), "50");
    data.SetIdCounter("IDLOG", 20000);
    data.AddLog("Pornire program");
    EXPECT_EQ(data.largestId(core::tables::actionLog()), 13);
    EXPECT_EQ(data.largestId(core::tables::acts()), 0);
}

// A change holding its tables draws its ids from their state inside the change, and a
// counter of no table that cannot be read is an error rather than a fresh start.
TEST_F(TableUpkeep, IdsDrawnInsideAChangeSeeTheChangesOwnRows)
{
    data.CreateTables();
    data.inOneChange({core::tables::units(), core::tables::actionLog()}, [&] {
        data.Sx().setSql(
            {"INSERT INTO " + data.quotedTable(core::tables::units()) + " (IDUNIT) VALUES (60)"});
        data.Sx().execSql();
        EXPECT_EQ(data.NextId("IDUNIT"), "61");
        data.AddLog("Adaugare Unitate: Alfa");
    });
    EXPECT_EQ(data.NextId("IDUNIT"), "62");

    const QByteArray unreadable("7\0junk", 6);
    core::IniFile(data.settingsPath()).setValue("INDEX", "OTHER", unreadable);
    EXPECT_THROW(data.NextId("OTHER"), core::SettingsError);
    EXPECT_EQ(core::IniFile(data.settingsPath()).value("INDEX", "OTHER"), unreadable);
}

TEST_F(TableUpkeep, PackRemovesDeletedRows)
{
    data.CreateTables();
    append("CIM.dbf", {{{"IDCIM", number(1)}}, {{"IDCIM", number(2)}}, {{"IDCIM", number(3)}}});
    // DELETE only marks the record in the file; packing is what takes it out.
    session.execute("DELETE FROM \"" + path("CIM.dbf").toUtf8() + "\" WHERE IDCIM=2");
    data.PackTable(path("CIM.dbf"));
    const engine::TablePtr table = session.tables().read(path("CIM.dbf"));
    ASSERT_EQ(table->recordCount(), 2);
    EXPECT_FALSE(table->isDeleted(0));
    EXPECT_FALSE(table->isDeleted(1));
    // Rows count from 0, so the second remaining row must be the former third, which shows that
    // the marked row went and not the last one.
    EXPECT_EQ(table->value(1, 2), number(3));
}

TEST_F(TableUpkeep, DetachIndexClearsByte28AndDeletesTheIndexBeside)
{
    data.CreateTables();
    append("Acte.dbf", {{{"IDACT", number(1)}, {"TIPACT", text("CERERE")}}});
    QByteArray flagged = bytes("Acte.dbf");
    // Byte 28 of a dBASE header is the flag for an index file that belongs to the table.
    flagged[28] = 1;
    {
        // The inner scope closes the file, so the flagged bytes are written out before detachIndex
        // opens it.
        QFile file(path("Acte.dbf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(flagged);
    }
    // CIM.mdx belongs to another table and is there to show that only the index with the same base
    // name is deleted.
    for (const char *name : {"Acte.mdx", "CIM.mdx"}) {
        QFile index(path(name));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("index");
    }

    engine::detachIndex(path("Acte.dbf"));
    // Comparing the whole file shows that the header flag is cleared and the record is left alone.
    QByteArray expected = flagged;
    expected[28] = 0;
    EXPECT_EQ(bytes("Acte.dbf"), expected);
    EXPECT_FALSE(QFile::exists(path("Acte.mdx")));
    EXPECT_TRUE(QFile::exists(path("CIM.mdx")));
}

TEST_F(TableUpkeep, DetachIndexOfAFileThatCannotBeOpenedDoesNothing)
{
    QFile index(path("Lipsa.mdx"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    // There is no such table, so the call must neither create one by opening it nor delete the
    // index that bears its name.
    engine::detachIndex(path("Lipsa.dbf"));
    EXPECT_FALSE(QFile::exists(path("Lipsa.dbf")));
    EXPECT_TRUE(QFile::exists(path("Lipsa.mdx")));
}

} // namespace
