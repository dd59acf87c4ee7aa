// A list as a window shows it, written as a workbook and read back by python3-xlrd.
#include "Peers.h"

#include "xls/TableSheet.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// The file name is fixed, so a second call with the same `dir` reuses the path. A test that writes
// two tables must finish with the first file before it writes the second.
QString written(const xls::Table &table, QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("lista.xls"));
    xls::tableWorkbook(table).save(path);
    return path;
}

// Goes through a saved file and another program's reader, so an error shared by our writer and our
// own reader can't hide.
QJsonObject readBack(const xls::Table &table, QTemporaryDir &dir)
{
    return peers::xlrdSheet(written(table, dir));
}

// One cell as the dump should describe it. `cell` is "row,column" counted from one. `value` is
// compared as JSON, so a number stored as text doesn't match even if it looks the same.
struct Expected
{
    const char *cell;
    const char *kind;
    QJsonValue value;
};

// Covers a heading of two rows, where neighbouring columns with the same band share one cell above
// their titles, and how each type of value reaches the sheet.
TEST(TableSheet, TitlesOverTypedCells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    xls::Table table;
    table.name = QStringLiteral("Salariati");
    // The braces give the title, then the band above it, then the decimals: the 2 for "Salariu" is
    // what yields the "0.00" format checked below. An empty band means the title stands alone.
    table.columns = {{QStringLiteral("Nume si prenume"), {}},
                     {QStringLiteral("Seria"), QStringLiteral("Act de identitate")},
                     {QStringLiteral("Data"), QStringLiteral("Act de identitate")},
                     {QStringLiteral("Salariu"), {}, 2},
                     {QStringLiteral("Numar"), QStringLiteral("Permis de munca")}};
    // The two rows mix filled and empty values of each type. The text with Romanian letters also
    // checks that characters outside Latin-1 survive the trip.
    table.rows = {
        {QStringLiteral("ŞTEFAN ŢĂRANU Îâ"), QStringLiteral("AB"), QDate(2024, 3, 15), 1250.5,
         std::monostate()},
        {QString(), QStringLiteral("-"), QDate(), 0.0, 17.0},
    };
    const QJsonObject sheet = readBack(table, dir);
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Salariati"));
    EXPECT_EQ(sheet[QStringLiteral("rows")].toInt(), 4) << "two heading rows, then the table";
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();

    // The third column's band has no entry of its own, since "1,2" carries it for both columns.
    // "Permis de munca" covers one column, so it sits in row 1 with its title in row 2 and needs
    // no merge.
    const Expected expected[] = {
        {"1,1", "text", QStringLiteral("Nume si prenume")},
        {"1,2", "text", QStringLiteral("Act de identitate")},
        {"2,2", "text", QStringLiteral("Seria")},
        {"2,3", "text", QStringLiteral("Data")},
        {"1,4", "text", QStringLiteral("Salariu")},
        {"1,5", "text", QStringLiteral("Permis de munca")},
        {"2,5", "text", QStringLiteral("Numar")},
        {"3,1", "text", QStringLiteral("ŞTEFAN ŢĂRANU Îâ")},
        {"3,2", "text", QStringLiteral("AB")},
        {"3,4", "number", 1250.5},
        {"4,2", "text", QStringLiteral("-")},
        {"4,4", "number", 0.0},
        {"4,5", "number", 17.0},
    };
    for (const Expected &e : expected) {
        const QJsonObject cell = cells[QLatin1String(e.cell)].toObject();
        EXPECT_EQ(cell[QStringLiteral("kind")].toString(), QLatin1String(e.kind)) << e.cell;
        EXPECT_EQ(cell[QStringLiteral("value")], e.value) << e.cell;
    }
    // Three ways of having nothing to show: a monostate, an empty string and a null date. Zero is
    // a real value, which is why "4,4" is expected above as a number.
    for (const char *empty : {"3,5", "4,1", "4,3"})
        EXPECT_FALSE(cells.contains(QLatin1String(empty))) << empty << " is left empty";

    // A date is stored as a day number, and its format is what makes a reader take it for a date.
    // Both are therefore checked, the decoded day and the format.
    const QJsonObject date = cells[QStringLiteral("3,3")].toObject();
    EXPECT_EQ(date[QStringLiteral("kind")].toString(), QStringLiteral("date"));
    EXPECT_EQ(date[QStringLiteral("date")].toArray(), (QJsonArray{2024, 3, 15}));
    EXPECT_EQ(date[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(cells[QStringLiteral("3,4")][QStringLiteral("format")].toString(),
              QStringLiteral("0.00"));
    for (const char *title : {"1,1", "1,2", "2,3", "1,4"})
        EXPECT_TRUE(cells[QLatin1String(title)][QStringLiteral("bold")].toBool()) << title;
    EXPECT_FALSE(cells[QStringLiteral("3,1")][QStringLiteral("bold")].toBool());

    // First row, last row, first column, last column.
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(),
              (QJsonArray{QJsonArray{1, 1, 2, 3}, QJsonArray{1, 2, 1, 1}, QJsonArray{1, 2, 4, 4}}))
        << "each band over its columns, each title without one over both heading rows";
    const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
    // The name is 16 characters long and a date such as 15.03.2024 takes 10, which gives the two
    // lower bounds. "Seria" holds short texts, so its column must stay under 16 even though the
    // band above is longer.
    EXPECT_GE(widths[QStringLiteral("1")].toDouble(), 16) << "the longest name shows whole";
    EXPECT_GE(widths[QStringLiteral("3")].toDouble(), 10) << "a date shows whole";
    EXPECT_LT(widths[QStringLiteral("2")].toDouble(), 16) << "a short column stays narrow";
    EXPECT_EQ(sheet[QStringLiteral("frozen_rows")].toInt(), 2) << "the titles stay in view";
}

// With no bands the heading shrinks to one row, so the data starts in row 2.
TEST(TableSheet, WithoutBandsOneTitleRowLongTextsWrappedAndCentredColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    xls::Table table;
    table.name = QStringLiteral("Istoric");
    // The fourth value centres the column. The third has to be written out to reach it, though
    // this column holds no numbers.
    table.columns = {{QStringLiteral("Data"), {}},
                     {QStringLiteral("Actiunea"), {}},
                     {QStringLiteral("Pana la"), {}, -1, true}};
    // One phrase is 43 characters, so six make 258. At a width of at most 62 that needs more than
    // four lines, well above the three the height check asks for.
    const QString words = QStringLiteral("salariatul solicita efectuarea concediului ").repeated(6);
    // The second row has two values for three columns: a row may be shorter than the column list.
    table.rows = {{QDate(2026, 12, 21), words, QStringLiteral("-")},
                  {QDate(2026, 12, 22), QStringLiteral("scurt")}};
    const QJsonObject sheet = readBack(table, dir);
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("1,2")][QStringLiteral("value")].toString(),
              QStringLiteral("Actiunea"));
    EXPECT_EQ(cells[QStringLiteral("2,1")][QStringLiteral("date")].toArray(),
              (QJsonArray{2026, 12, 21}));
    const QJsonObject wrapped = cells[QStringLiteral("2,2")].toObject();
    EXPECT_EQ(wrapped[QStringLiteral("value")].toString(), words) << "the text is whole";
    EXPECT_EQ(wrapped[QStringLiteral("wrap")].toInt(), 1);
    EXPECT_EQ(cells[QStringLiteral("3,2")][QStringLiteral("wrap")].toInt(), 0);
    EXPECT_TRUE(sheet[QStringLiteral("merged")].toArray().isEmpty());
    EXPECT_LE(sheet[QStringLiteral("widths")][QStringLiteral("2")].toDouble(), 62)
        << "a long text does not widen its column past the bound";
    const QJsonObject heights = sheet[QStringLiteral("heights")].toObject();
    // Three lines of 12.75 points are 38.25, the least height accepted for the wrapped row.
    EXPECT_GE(heights[QStringLiteral("2")].toDouble(), 3 * 12.75) << "tall enough for its lines";
    // The dump may hold no height for an ordinary row. The fallback of 12.75 then stands in for
    // one line and stays below the limit of 25.5.
    EXPECT_LT(heights[QStringLiteral("3")].toDouble(12.75), 2 * 12.75)
        << "a one-line row stays one line tall";
    EXPECT_EQ(cells[QStringLiteral("2,3")][QStringLiteral("align")].toInt(), 2)
        << "a centred column's text in the middle";
    EXPECT_EQ(cells[QStringLiteral("3,2")][QStringLiteral("align")].toInt(), 0);
}

// Checks how a title shifts everything below it, and that the page orientation follows the width
// of the columns.
TEST(TableSheet, TitleAboveTheHeadingsAndWideListsPrintedSideways)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    xls::Table table;
    table.name = QStringLiteral("Acte");
    table.title = QStringLiteral("Alte acte - \u015eTEFAN - ALFA SRL");
    table.columns = {{QStringLiteral("Numar"), {}}, {QStringLiteral("Mentiuni"), {}}};
    // With a title the layout is title in row 1, blank row 2, headings in row 3 and this record in
    // row 4. The frozen part therefore ends at row 3.
    table.rows = {{1.0, QStringLiteral("scurt")}};
    const QString narrow = written(table, dir);
    const QJsonObject sheet = peers::xlrdSheet(narrow);
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    const QJsonObject title = cells[QStringLiteral("1,1")].toObject();
    EXPECT_EQ(title[QStringLiteral("value")].toString(), table.title);
    EXPECT_TRUE(title[QStringLiteral("bold")].toBool());
    EXPECT_EQ(title[QStringLiteral("points")].toDouble(), 12);
    EXPECT_EQ(cells[QStringLiteral("3,2")][QStringLiteral("value")].toString(),
              QStringLiteral("Mentiuni"))
        << "a blank row between title and headings";
    EXPECT_EQ(cells[QStringLiteral("4,1")][QStringLiteral("value")].toDouble(), 1);
    EXPECT_EQ(sheet[QStringLiteral("frozen_rows")].toInt(), 3);
    // Has to run before the wider table is written, because that one is saved under the same path.
    EXPECT_FALSE(peers::printedLandscape(narrow));

    // Long texts in two columns make the sheet too wide for a portrait page. The new column's
    // value goes to the first row alone, so the second again stays shorter than the heading.
    table.rows = {{1.0, QString(80, u'x')}, {2.0, QString(70, u'y')}};
    table.columns.push_back({QStringLiteral("Detalii"), {}});
    table.rows[0].push_back(QString(50, u'z'));
    EXPECT_TRUE(peers::printedLandscape(written(table, dir))) << "wider than a standing page";
}

// An .xls sheet ends at row 65536. This fills it to that row, then asks for one more.
TEST(TableSheet, AsManyRowsAsASheetHoldsAndNoMore)
{
    xls::Table table;
    table.name = QStringLiteral("Acte");
    table.title = QStringLiteral("Alte acte");
    table.columns = {{QStringLiteral("Numar"), QStringLiteral("Act")},
                     {QStringLiteral("Data"), QStringLiteral("Act")}};
    // Title, blank row, band row and title row take four rows, which leaves 65536 - 4 = 65532 for
    // the table.
    table.rows.assign(size_t(xls::MaxTableRows), {1.0, QDate(2024, 1, 31)});
    // The last record differs from the rest, so finding 2.0 in row 65536 proves it is the final
    // one and not a neighbour.
    table.rows.back() = {2.0, QDate(2024, 2, 29)};
    const xls::Workbook full = xls::tableWorkbook(table);
    EXPECT_EQ(full.usedRows(), 65536) << "title, blank row, two heading rows, then the rows";
    EXPECT_EQ(full.cell(65536, 1).number, 2.0) << "the last row is not cut";

    table.rows.push_back({3.0, QDate(2024, 3, 1)});
    // Caught by hand and not with EXPECT_THROW because the message matters too: it must name the
    // row count, 65532 + 1 = 65533. FAIL leaves the test if nothing is thrown.
    try {
        xls::tableWorkbook(table);
        FAIL() << "a row past the sheet's end was accepted";
    } catch (const xls::WorkbookError &error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Lista are 65533 randuri")))
            << error.text().toStdString();
    }
}

} // namespace
