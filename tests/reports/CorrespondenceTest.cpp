// The correspondence register over the program's own tables and its carried template.
#include "DatabaseFolder.h"
#include "ExpectCells.h"
#include "WorkbookPeers.h"

#include "engine/sql/Query.h"
#include "reports/CorrespondenceReport.h"
#include "reports/CorrespondenceTemplate.h"
#include "reports/TemplateMarkers.h"
#include "xls/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

namespace correspondence = reports::correspondence;

// Two units, their employees and acts over two years, and an act whose employee is gone.
class Correspondence : public ::testing::Test
{
protected:
    // Sets up rows whose order of entry differs from the expected order: the acts of unit 1 carry
    // ids 1, 2, 3 but numbers 3, 1, 2, so a listing that merely followed the table would fail. The
    // dates sit on the edges the cases use, such as 31.12.2024 as the last day of a period and
    // 02.01.2025 just after it.
    void SetUp() override
    {
        db.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
        db.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (2, \"MOARA LUI D'ARC\")");
        db.exec("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, "
                "\"POPESCU ION\")");
        db.exec("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 11, "
                "\"IONESCU MARIA\")");
        db.exec("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (2, 20, "
                "\"VASILE DAN\")");
        act(1, 10, 1, 3, "14.03.2024", "CERERE");
        act(1, 11, 2, 1, "15.03.2024", "DECIZIE");
        act(1, 10, 3, 2, "31.12.2024", "ACT ADITIONAL");
        act(1, 11, 4, 1, "02.01.2025", "ADEVERINTA");
        act(1, 10, 5, 2, "10.01.2025", "CERERE");
        act(2, 20, 6, 1, "20.03.2024", "CERERE");
        act(1, 99, 7, 4, "20.03.2024", "CERERE"); // its employee was deleted
    }

    // The id and the number of an act are separate arguments: the id tells the records apart,
    // while the number may repeat, as number 1 does in 2024 and again in 2025.
    void act(int unit, int employee, int id, int number, const char *date, const char *kind)
    {
        // The places are filled with replace and not with arg, because arg would fill the lowest
        // one first, and %1 has to stay in the text for db.exec, as in the statements of SetUp.
        db.exec(QStringLiteral("INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, "
                               "DATAA, TIPACT) VALUES (%2, %3, 1, %4, %5, \"%6\", \"%7\")")
                    .replace(QStringLiteral("%2"), QString::number(unit))
                    .replace(QStringLiteral("%3"), QString::number(employee))
                    .replace(QStringLiteral("%4"), QString::number(id))
                    .replace(QStringLiteral("%5"), QString::number(number))
                    .replace(QStringLiteral("%6"), QLatin1String(date))
                    .replace(QStringLiteral("%7"), QLatin1String(kind)));
    }

    // Gives each listed act as one text, number|date|kind|name, so that a whole result is compared
    // in one step, order included. Both dates are read as dd.MM.yyyy.
    QStringList listed(const QString &unit, const QString &from, const QString &to)
    {
        engine::Query query(db.session);
        // The opened query already stands on its first row, so the loop reads before it moves on;
        // an empty result is at eof at once and gives an empty list.
        correspondence::openQuery(query, db.dm, unit, QDate::fromString(from, "dd.MM.yyyy"),
                                  QDate::fromString(to, "dd.MM.yyyy"));
        QStringList rows;
        for (; !query.eof(); query.next())
            rows << QStringList{query.asString("NRA"), query.asString("DATAA"),
                                query.asString("TIPACT"), query.asString("NUME")}
                        .join(u'|');
        return rows;
    }

    // The register of ALFA SRL for the period, filled into template and saved as out.
    QJsonObject fill(const QString &templatePath, const QDate &from, const QDate &to,
                     const QString &out)
    {
        // The template is only read: the filled workbook is saved under out, and the result is
        // read back from that saved file, so the checks cover the saving as well as the filling.
        xls::Workbook book = xls::Workbook::load(templatePath);
        engine::Query query(db.session);
        correspondence::openQuery(query, db.dm, "ALFA SRL", from, to);
        reports::ReplaceText(book, correspondence::kUnitMarker, "ALFA SRL");
        reports::FillFromQuery(book, query);
        book.save(out);
        return peers::dump(out);
    }

    // The test framework builds a new fixture for every test, so each one starts with its own
    // folder and the rows of SetUp.
    DatabaseFolder db;
};

// Runs the query alone, without a workbook. Rows are expected by act number first; where two years
// share a number, the earlier date comes first, so 1 of 15.03.2024 precedes 1 of 02.01.2025.
TEST_F(Correspondence, ListsTheUnitsActsOfThePeriodInNumberOrder)
{
    struct Case
    {
        const char *name;
        const char *unit;
        const char *from;
        const char *to;
        QStringList rows;
    };
    // In the first case unit 1 has four acts dated 2024, but number 4 belongs to the missing
    // employee 99, which leaves three. The second case starts on 15.03.2024 and so loses number 3
    // of 14.03.2024. In the last case no unit bears the whole odd name, so nothing is listed; if
    // its quote closed the value, the rest would be read as a condition that is true for every
    // row.
    const Case cases[] = {
        {"one year; the act on the last day is listed, one whose employee is gone is not",
         "ALFA SRL",
         "01.01.2024",
         "31.12.2024",
         {"1|15.03.2024|DECIZIE|IONESCU MARIA", "2|31.12.2024|ACT ADITIONAL|POPESCU ION",
          "3|14.03.2024|CERERE|POPESCU ION"}},
        {"two years mix in one number order",
         "ALFA SRL",
         "15.03.2024",
         "10.01.2025",
         {"1|15.03.2024|DECIZIE|IONESCU MARIA", "1|02.01.2025|ADEVERINTA|IONESCU MARIA",
          "2|31.12.2024|ACT ADITIONAL|POPESCU ION", "2|10.01.2025|CERERE|POPESCU ION"}},
        {"the same day as both ends",
         "ALFA SRL",
         "14.03.2024",
         "14.03.2024",
         {"3|14.03.2024|CERERE|POPESCU ION"}},
        {"a name with an apostrophe",
         "MOARA LUI D'ARC",
         "01.01.2024",
         "31.12.2025",
         {"1|20.03.2024|CERERE|VASILE DAN"}},
        {"a period without acts", "ALFA SRL", "01.06.2024", "30.06.2024", {}},
        {"a name with a double quote cannot end its value",
         "ALFA\" OR \"1\"=\"1",
         "01.01.2024",
         "31.12.2025",
         {}},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message; the remaining cases still run, since the check
        // below does not stop the test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(QString::fromUtf8(c.unit), QLatin1String(c.from), QLatin1String(c.to)),
                  c.rows);
    }
}

TEST_F(Correspondence, TheCarriedTemplateFilledAsXlrdAndLibreOfficeRead)
{
    // The new folder holds no template yet, so true is expected here; without the file there would
    // be nothing for fill to load.
    ASSERT_TRUE(correspondence::writeTemplateIfMissing(db.folder()));
    const QString out = db.folder() + "/Rap0.xls";
    const QJsonObject read =
        fill(db.folder() + "/Corespondenta.xls", QDate(2024, 1, 1), QDate(2024, 12, 31), out);
    // The data row of the template is row 4, and the three acts of 2024 fill rows 4 to 6. E4 held
    // the marker that names the data row and must end up empty; an empty A7 shows that no fourth
    // act slipped in.
    expectCells(read, R"({
        "A1": ["text", "Societatea comerciala: ALFA SRL"],
        "A3": ["text", "Numar inreg."], "B3": ["text", "Data emitere act"],
        "C3": ["text", "Felul documentului"], "D3": ["text", "Numele si prenumele salariatului"],
        "A4": ["number", 1], "B4": ["date", "15.03.2024"], "C4": ["text", "DECIZIE"],
        "D4": ["text", "IONESCU MARIA"],
        "A5": ["number", 2], "B5": ["date", "31.12.2024"], "C5": ["text", "ACT ADITIONAL"],
        "D5": ["text", "POPESCU ION"],
        "A6": ["number", 3], "B6": ["date", "14.03.2024"], "C6": ["text", "CERERE"],
        "D6": ["text", "POPESCU ION"], "A7": null, "B7": null, "E4": null})");
    // The merged title lies above the data row, so the inserted rows must leave it where it was.
    EXPECT_EQ(read.value("merged").toArray(), QJsonArray{"A1:D1"});

    const QList<QStringList> shown = peers::libreOfficeCells(out, db.folder());
    // Six rows are the title, the blank row 2, the headings and three acts. The indexes below
    // count from 0, so shown[3] is row 4; a shorter list must stop the test before they are used.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].value(0), "Societatea comerciala: ALFA SRL");
    EXPECT_EQ(shown[3].mid(0, 4), (QStringList{"1", "15.03.2024", "DECIZIE", "IONESCU MARIA"}));
    EXPECT_EQ(shown[5].mid(0, 4), (QStringList{"3", "14.03.2024", "CERERE", "POPESCU ION"}));
    // The four columns are printed on one page, not the last one on a page of its own.
    EXPECT_EQ(peers::printedPages(out, db.folder()), 1);
}

// Takes the template through a round trip: xls to flat XML, a change of two texts there, and back
// to xls. This shows that markers and the data row still work in a workbook written by another
// program.
TEST_F(Correspondence, ATemplateEditedAndSavedByLibreOfficeFills)
{
    // The user renames a heading and the unit line in Calc and saves in the same format.
    QFile carried(db.folder() + "/carried.xls");
    ASSERT_TRUE(carried.open(QIODevice::WriteOnly));
    carried.write(correspondence::templateBytes());
    carried.close();
    const QString flat = peers::libreOffice(carried.fileName(), "fods", "fods", db.folder());
    QFile edit(flat);
    ASSERT_TRUE(edit.open(QIODevice::ReadOnly));
    QByteArray xml = edit.readAll();
    edit.close();
    // A replace that finds nothing passes silently, so the heading is looked for first; otherwise
    // a change in how the text is written out would show up only later, as a wrong cell.
    ASSERT_TRUE(xml.contains("Numele si prenumele salariatului"));
    xml.replace("Numele si prenumele salariatului", "Salariatul");
    // The marker is now in lower case and has text after it, so the fill must match it in any case
    // and keep what surrounds it.
    xml.replace("Societatea comerciala: [NumeU]", "Angajator: [numeu] (registru)");
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edit.write(xml);
    edit.close();
    // LibreOffice names a converted file after its source, so the result gets a folder of its own
    // and does not land on the earlier carried.xls.
    const QString saved = db.folder() + "/saved";
    QDir().mkpath(saved);
    const QString edited = peers::libreOffice(flat, "xls:MS Excel 97", "xls", saved);

    // The period crosses the new year: number 1 of January comes first, then the two acts with
    // number 2, December before January. The raw string needs the json delimiter because the
    // expected title contains a bracket followed by a quote, which would end a plain one.
    expectCells(fill(edited, QDate(2024, 12, 1), QDate(2025, 1, 31), db.folder() + "/Rap1.xls"),
                R"json({
        "A1": ["text", "Angajator: ALFA SRL (registru)"], "D3": ["text", "Salariatul"],
        "A4": ["number", 1], "B4": ["date", "02.01.2025"], "D4": ["text", "IONESCU MARIA"],
        "A5": ["number", 2], "B5": ["date", "31.12.2024"], "C5": ["text", "ACT ADITIONAL"],
        "A6": ["number", 2], "B6": ["date", "10.01.2025"], "C6": ["text", "CERERE"],
        "A7": null})json");
}

TEST(CorrespondenceTemplate, XlrdReadsExactlyTheInitialContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("template.xls");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(correspondence::templateBytes());
    file.close();

    const QJsonObject read = peers::dump(path);
    EXPECT_EQ(read.value("sheets").toArray(), QJsonArray{"Coresp"});
    // The whole cell object is compared, not just named cells, so an extra cell in the template
    // fails too.
    EXPECT_EQ(read.value("cells").toObject(), QJsonDocument::fromJson(R"({
        "A1": ["text", "Societatea comerciala: [NumeU]"],
        "A3": ["text", "Numar inreg."], "B3": ["text", "Data emitere act"],
        "C3": ["text", "Felul documentului"], "D3": ["text", "Numele si prenumele salariatului"],
        "A4": ["text", "#NRA"], "B4": ["text", "#DATAA"], "C4": ["text", "#TIPACT"],
        "D4": ["text", "#NUME"], "E4": ["text", "#DBF"]})")
                                                  .object());
    EXPECT_EQ(read.value("merged").toArray(), QJsonArray{"A1:D1"});
    // B4 holds a text marker for now; its format is what the dates put in its place will be shown
    // with.
    EXPECT_EQ(read.value("formats").toObject().value("B4").toString(), "dd.mm.yyyy");
    const QJsonObject widths = read.value("widths").toObject();
    // An xls file keeps column widths in whole steps of 1/256 of a character. A width of 12.7
    // would be 3251.2 steps and cannot come back exactly, hence the tolerance.
    const std::pair<const char *, double> wantWidths[] = {
        {"A", 9}, {"B", 12.7}, {"C", 22.7}, {"D", 45.1}};
    for (const auto &[column, width] : wantWidths)
        EXPECT_NEAR(widths.value(column).toDouble(), width, 0.01) << column;
    // Row heights are kept in twentieths of a point, and these are whole numbers of them (18.75 is
    // 375), so they are compared exactly.
    EXPECT_EQ(read.value("heights").toObject(),
              QJsonDocument::fromJson(R"({"1": 18.75, "2": 9.75, "3": 32.25, "4": 15})").object());
}

TEST(CorrespondenceTemplate, WrittenOnlyWhenNoFileOfItsNameInAnyCaseExists)
{
    QTemporaryDir dir;
    // The name differs from the template's own only in case. A user's edited template found under
    // such a name must be kept, with no second file beside it.
    QFile edited(dir.filePath("CORESPONDENTA.XLS"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("edited");
    edited.close();
    EXPECT_FALSE(correspondence::writeTemplateIfMissing(dir.path()));
    EXPECT_FALSE(QFile::exists(dir.filePath("Corespondenta.xls")));

    // With the edited file gone the same call has to write the template, byte for byte as it is
    // carried.
    ASSERT_TRUE(QFile::remove(edited.fileName()));
    EXPECT_TRUE(correspondence::writeTemplateIfMissing(dir.path()));
    QFile written(dir.filePath("Corespondenta.xls"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), correspondence::templateBytes());
}

} // namespace
