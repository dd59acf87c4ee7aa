// Workbooks written by other programs read cell by cell, and written back so that those
// programs read the same values and formats.
#include "ExpectedCells.h"
#include "Peers.h"

#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using Kind = xls::Cell::Kind;

// Each test gets its own workbook written by python3-xlwt, so the reader is tried on a file our
// writer had no part in.
class XlwtWorkbook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        peers::writeXlwtFixture(source);
    }
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("xlwt.xls"));
};

TEST_F(XlwtWorkbook, EveryKindOfCellReads)
{
    const xls::Workbook book = xls::Workbook::load(source);
    // The used area ends at row 7, column 3. The list below also asks for cell 9,9, outside it,
    // which must read as empty and not fail.
    EXPECT_EQ(book.usedRows(), 7);
    EXPECT_EQ(book.usedColumns(), 3);
    // Each entry gives row, column and kind, then number, text and boolean, of which it fills the
    // one its kind uses. A date has no kind of its own here: it reads as a number.
    expectCells(book, {
                          {1, 1, Kind::Text, 0, QStringLiteral("Titlu [NUMEU]")},
                          {1, 2, Kind::Empty}, // blank, part of the merged title
                          {2, 1, Kind::Number, 3.5},
                          {2, 2, Kind::Number, 42},
                          {2, 3, Kind::Number, 45366}, // 15.03.2024 as a day number
                          {3, 1, Kind::Boolean, 0, {}, true},
                          {3, 2, Kind::Text, 0, QStringLiteral("Țară șes ăî")},
                          {4, 1, Kind::Text, 0, QStringLiteral("#DBF")},
                          {4, 2, Kind::Number, 7},
                          {5, 1, Kind::Empty},
                          {7, 1, Kind::Text, 0, QStringLiteral("sub date")},
                          {9, 9, Kind::Empty},
                      });
}

// Compares full dumps from before and after the edit, so a change to a cell, format or sheet that
// nobody touched is noticed too.
TEST_F(XlwtWorkbook, WrittenCellsKeepTheirFormatsAndTheRestStaysAsRead)
{
    xls::Workbook book = xls::Workbook::load(source);
    // Three different edits: a text replaced, the number under a date format replaced, and a cell
    // added in a row beyond the used area.
    book.setText(4, 1, QStringLiteral("înlocuit"));
    book.setNumber(2, 3, 45000);
    book.setText(10, 5, QStringLiteral("nou"));
    const QString saved = dir.filePath(QStringLiteral("saved.xls"));
    book.save(saved);

    QJsonObject before = peers::xlrdDump(source), after = peers::xlrdDump(saved);
    QJsonObject sheetBefore = before[QStringLiteral("sheets")].toArray()[0].toObject();
    QJsonObject sheetAfter = after[QStringLiteral("sheets")].toArray()[0].toObject();
    QJsonObject cellsBefore = sheetBefore[QStringLiteral("cells")].toObject();
    QJsonObject cellsAfter = sheetAfter[QStringLiteral("cells")].toObject();

    // The expected cell is the old one with just its value swapped. Comparing whole objects then
    // also proves that font, border and format were kept.
    QJsonObject text = cellsBefore[QStringLiteral("4,1")].toObject();
    text[QStringLiteral("value")] = QStringLiteral("înlocuit");
    EXPECT_EQ(cellsAfter[QStringLiteral("4,1")].toObject(), text);
    QJsonObject date = cellsBefore[QStringLiteral("2,3")].toObject();
    date[QStringLiteral("value")] = 45000;
    // 45000 is 366 days before 45366, the old date of 15 March 2024. With 29 February 2024 in
    // between, that gives 15 March 2023.
    date[QStringLiteral("date")] = QJsonArray{2023, 3, 15};
    EXPECT_EQ(cellsAfter[QStringLiteral("2,3")].toObject(), date);
    EXPECT_EQ(cellsAfter[QStringLiteral("10,5")][QStringLiteral("value")].toString(),
              QStringLiteral("nou"));

    // Walks the old keys, so the added "10,5" doesn't come up here. It has its own check above.
    for (const QString &key : cellsBefore.keys()) {
        if (key != QLatin1String("4,1") && key != QLatin1String("2,3")) {
            EXPECT_EQ(cellsAfter[key], cellsBefore[key]) << key.toStdString();
        }
    }
    // toObject returns a copy, so the changed heights must be put back into the sheet before the
    // comparison below.
    QJsonObject heights = sheetAfter[QStringLiteral("heights")].toObject();
    heights.remove(QStringLiteral("10")); // the new row's
    sheetAfter[QStringLiteral("heights")] = heights;
    for (const char *part : {"merged", "heights", "widths", "name"}) {
        EXPECT_EQ(sheetAfter[QLatin1String(part)], sheetBefore[QLatin1String(part)]) << part;
    }
    // The second sheet wasn't edited and must come back identical in all that the dump records.
    EXPECT_EQ(after[QStringLiteral("sheets")].toArray()[1],
              before[QStringLiteral("sheets")].toArray()[1]);
}

// A second independent reader, in case python3-xlrd accepts something LibreOffice doesn't.
TEST_F(XlwtWorkbook, LibreOfficeReadsOurOutput)
{
    xls::Workbook book = xls::Workbook::load(source);
    book.setText(4, 1, QStringLiteral("gata"));
    const QString saved = dir.filePath(QStringLiteral("saved.xls"));
    book.save(saved);
    const QList<QStringList> lines = peers::libreOfficeCells(saved);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0][0], QStringLiteral("Titlu [NUMEU]"));
    // The CSV holds what the cells display, so the third value shows that the date format survived
    // along with the number.
    EXPECT_EQ(lines[1], (QStringList{"3.5", "42", "15.03.2024"}));
    EXPECT_EQ(lines[2][1], QStringLiteral("Țară șes ăî"));
    EXPECT_EQ(lines[3].mid(0, 2), (QStringList{"gata", "7"}));
    EXPECT_EQ(lines[6][0], QStringLiteral("sub date"));
}

// An .xls file keeps the texts of all its sheets in one shared table, and cells refer to it by
// index. Adding texts through one sheet must therefore leave the references of the others valid.
TEST(LongTexts, StringTableOverSeveralRecordsKeepsEveryTextOfEverySheet)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("long.xls"));
    peers::writeXlwtFixture(source, QStringLiteral("long"));
    xls::Workbook book = xls::Workbook::load(source);
    // 7 + 9000 + 1 = 9008 characters, and ș needs two bytes, so the text takes about 18,000 bytes.
    // A record holds at most 8224, so this one text has to continue over at least three.
    const QString longText =
        QStringLiteral("Țăranu ") + QString(9000, QChar(u'ș')) + QStringLiteral("!");
    book.setText(1, 1, longText);
    // A text already in the table must still reach the new cell, while the sheet that used it
    // first stays as it was.
    book.setText(2, 4, QStringLiteral("text 17 ţ")); // one the other sheet already uses
    const QString saved = dir.filePath(QStringLiteral("saved.xls"));
    book.save(saved);

    // Our own reader has to join the pieces again. The dumps below then show that python3-xlrd
    // joins them the same way.
    EXPECT_EQ(xls::Workbook::load(saved).cell(1, 1).text, longText);
    const QJsonArray before = peers::xlrdDump(source)[QStringLiteral("sheets")].toArray();
    const QJsonArray after = peers::xlrdDump(saved)[QStringLiteral("sheets")].toArray();
    // Stops before index 2 is used if a sheet was lost. That third sheet wasn't edited, so it must
    // match its earlier dump exactly.
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[2], before[2]);
    const QJsonObject cells = after[0][QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("1,1")][QStringLiteral("value")].toString(), longText);
    EXPECT_EQ(cells[QStringLiteral("2,4")][QStringLiteral("value")].toString(),
              QStringLiteral("text 17 ţ"));
}

} // namespace
