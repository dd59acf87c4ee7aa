// New workbooks from scratch, checked by the programs that will open them.
#include "Peers.h"

#include "xls/WorkbookBuilder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using Style = xls::CellStyle;

// Builds and saves one small workbook for each test, which then just reads the file. The values
// set here are the ones the tests expect, so a change must be made in both places.
class NewWorkbook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // addFont and addStyle return indexes, so a font must be added before the style that names
        // it, and a style before the cells that use it.
        const int bold = builder.addFont(xls::Font{QStringLiteral("Arial"), 14, true, false});
        const int title = builder.addStyle(
            Style{bold, Style::Horizontal::Center, Style::Vertical::Center, false, false, 0, {}});
        // Font 0 is used without adding one, and the test expects it not to be bold. Both flags
        // are on here, which the test reads back as wrapping and a border.
        const int heading = builder.addStyle(
            Style{0, Style::Horizontal::Center, Style::Vertical::Center, true, true, 0, {}});
        // A style takes its number format in one of two ways: by number, as here, or as a text of
        // its own, as `money` does with 0 and a format string.
        const int date = builder.addStyle(Style{0,
                                                Style::Horizontal::General,
                                                Style::Vertical::Bottom,
                                                false,
                                                true,
                                                Style::shortDateFormat,
                                                {}});
        const int money =
            builder.addStyle(Style{0, Style::Horizontal::Right, Style::Vertical::Top, false, false,
                                   0, QStringLiteral("#,##0.00 \"lei\"")});
        builder.setText(1, 1, QStringLiteral("Societatea comerciala: [NumeU]"), title);
        builder.merge(1, 1, 1, 4);
        builder.setText(3, 1, QStringLiteral("Numar inreg."), heading);
        builder.setText(3, 2, QStringLiteral("Data emitere act"), heading);
        // A style without a value makes a cell of kind "blank", so a heading's border can continue
        // over a column that has no title.
        builder.setStyle(3, 3, heading);
        // The same style goes on a text and on a number. 45366 is the day number of 15 March 2024,
        // and the format alone turns it into a date.
        builder.setText(4, 2, QStringLiteral("#DATAA"), date);
        builder.setNumber(5, 2, 45366, date);
        builder.setNumber(5, 3, 1234.5, money);
        builder.setText(5, 4, QStringLiteral("Ștefan Țăranu"));
        builder.setColumnWidth(1, 9);
        builder.setColumnWidth(4, 45.1);
        builder.setRowHeight(1, 18.75);
        // Row 2 gets a height but no cells, so heights must be written for empty rows as well.
        builder.setRowHeight(2, 9.75);
        // Comes last, after the builder has received all cells and sizes.
        builder.build().save(path);
    }

    // The order of these members matters: `path` is made from `dir`, so `dir` has to be
    // initialised first.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("nou.xls"));
    xls::WorkbookBuilder builder{QStringLiteral("Coresp")};
};

// Reads the file with a program that shares no code with the builder and looks up each kind of
// setting: fonts, alignment, borders, formats, merges and sizes.
TEST_F(NewWorkbook, XlrdReadsCellsStylesAndLayout)
{
    const QJsonObject sheet = peers::xlrdSheet(path);
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Coresp"));
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    const QJsonObject title = cells[QStringLiteral("1,1")].toObject();
    EXPECT_EQ(title[QStringLiteral("value")].toString(),
              QStringLiteral("Societatea comerciala: [NumeU]"));
    EXPECT_TRUE(title[QStringLiteral("bold")].toBool());
    EXPECT_EQ(title[QStringLiteral("points")].toDouble(), 14);
    // The title is centred both ways, yet the two numbers differ: the format codes horizontal
    // centre as 2 and vertical centre as 1.
    EXPECT_EQ(title[QStringLiteral("align")].toInt(), 2);
    EXPECT_EQ(title[QStringLiteral("valign")].toInt(), 1);

    const QJsonObject heading = cells[QStringLiteral("3,1")].toObject();
    EXPECT_FALSE(heading[QStringLiteral("bold")].toBool());
    EXPECT_EQ(heading[QStringLiteral("wrap")].toInt(), 1);
    EXPECT_EQ(heading[QStringLiteral("border")].toInt(), 1);
    EXPECT_EQ(cells[QStringLiteral("3,3")][QStringLiteral("kind")].toString(),
              QStringLiteral("blank"));

    const QJsonObject date = cells[QStringLiteral("5,2")].toObject();
    EXPECT_EQ(date[QStringLiteral("kind")].toString(), QStringLiteral("date"));
    EXPECT_EQ(date[QStringLiteral("date")].toArray(), (QJsonArray{2024, 3, 15}));
    // The text placeholder must have the same format as the real date, so that a date put there
    // later shows as one. Comparing the two cells avoids spelling out the format's text.
    EXPECT_EQ(cells[QStringLiteral("4,2")][QStringLiteral("format")],
              date[QStringLiteral("format")]);
    const QJsonObject money = cells[QStringLiteral("5,3")].toObject();
    EXPECT_EQ(money[QStringLiteral("value")].toDouble(), 1234.5);
    EXPECT_EQ(money[QStringLiteral("format")].toString(), QStringLiteral("#,##0.00 \"lei\""));
    EXPECT_EQ(cells[QStringLiteral("5,4")][QStringLiteral("value")].toString(),
              QStringLiteral("Ștefan Țăranu"));

    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), (QJsonArray{QJsonArray{1, 1, 1, 4}}));
    const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
    // Widths are stored in 1/256 of a character, so 45.1 becomes 11546/256, about 45.102. The
    // tolerance of 0.01 allows for that rounding.
    EXPECT_NEAR(widths[QStringLiteral("1")].toDouble(), 9, 0.01);
    EXPECT_NEAR(widths[QStringLiteral("4")].toDouble(), 45.1, 0.01);
    const QJsonObject heights = sheet[QStringLiteral("heights")].toObject();
    // Heights are stored in twentieths of a point. 18.75 is 375 of them and 9.75 is 195, both
    // whole, so exact comparison works.
    EXPECT_EQ(heights[QStringLiteral("1")].toDouble(), 18.75);
    EXPECT_EQ(heights[QStringLiteral("2")].toDouble(), 9.75);
}

TEST_F(NewWorkbook, OurReaderAndLibreOfficeReadItBack)
{
    const xls::Workbook book = xls::Workbook::load(path);
    // The empty second row counts, since the used area reaches to the last row that holds a cell.
    EXPECT_EQ(book.usedRows(), 5);
    EXPECT_EQ(book.usedColumns(), 4);
    EXPECT_EQ(book.cell(4, 2).text, QStringLiteral("#DATAA"));
    EXPECT_EQ(book.cell(5, 3).number, 1234.5);

    const QList<QStringList> lines = peers::libreOfficeCells(path);
    // Exactly five lines: row 2 has no cells but still comes out as a line of commas, so
    // `lines[4]` is row 5.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0][0], QStringLiteral("Societatea comerciala: [NumeU]"));
    EXPECT_EQ(lines[2].mid(0, 2), (QStringList{"Numar inreg.", "Data emitere act"}));
    EXPECT_EQ(lines[4][3], QStringLiteral("Ștefan Țăranu"));
    // Looks for the day and the two-digit year anywhere in the text, as order and separators vary:
    // 03/15/24 and 15.03.2024 both pass.
    EXPECT_TRUE(lines[4][1].contains(QLatin1String("15")) &&
                lines[4][1].contains(QLatin1String("24")))
        << lines[4][1].toStdString(); // the short date in LibreOffice's locale
}

} // namespace
