// Workbooks LibreOffice writes (shared formulas, its own streams and records) read, edited
// and written back.
#include "ExpectedCells.h"
#include "Peers.h"

#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using Kind = xls::Cell::Kind;

class LibreOfficeWorkbook : public ::testing::Test
{
protected:
    // shared-formulas.fods: three similar formulas (LibreOffice shares them), a date, a
    // Boolean (which LibreOffice writes as a number), a tall data row and a sum below it.
    void SetUp() override { source = convert(QStringLiteral("shared-formulas.fods")); }

    // A fixture of this folder as LibreOffice writes it in Excel 97-2003 format.
    QString convert(const QString &fixture)
    {
        EXPECT_TRUE(dir.isValid());
        const QString copy = dir.filePath(fixture);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VEMORA_XLS_TESTS "/") + fixture, copy));
        return peers::libreOfficeConvert(copy, QStringLiteral("xls"));
    }

    QTemporaryDir dir;
    QString source;
};

// What LibreOffice's flat document of a workbook says about the parts that name rows.
struct Ranges
{
    QString namedRange, conditionalRange, sumFormula;
    int linkRow = 0;
};

Ranges rangesOf(const QString &workbook)
{
    QFile file(peers::libreOfficeConvert(workbook, QStringLiteral("fods")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    Ranges out;
    int row = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("table-row"))
            row +=
                std::max(1, attributes.value(QStringLiteral("table:number-rows-repeated")).toInt());
        else if (xml.name() == QLatin1String("a"))
            out.linkRow = row;
        else if (xml.name() == QLatin1String("named-range"))
            out.namedRange =
                attributes.value(QStringLiteral("table:cell-range-address")).toString();
        else if (xml.name() == QLatin1String("conditional-format"))
            out.conditionalRange =
                attributes.value(QStringLiteral("calcext:target-range-address")).toString();
        else if (attributes.hasAttribute(QStringLiteral("table:formula")))
            out.sumFormula = attributes.value(QStringLiteral("table:formula")).toString();
    }
    return out;
}

TEST_F(LibreOfficeWorkbook, CellsAndSharedFormulaResultsRead)
{
    const xls::Workbook book = xls::Workbook::load(source);
    EXPECT_EQ(book.usedRows(), 8);
    EXPECT_EQ(book.usedColumns(), 3);
    expectCells(book, {
                          {1, 1, Kind::Text, 0, QStringLiteral("Antet")},
                          {1, 2, Kind::Empty},
                          {2, 2, Kind::Number, 10},
                          {4, 2, Kind::Number, 30},
                          {5, 1, Kind::Number, 45366},
                          {5, 2, Kind::Number, 1},
                          {6, 1, Kind::Text, 0, QStringLiteral("#DBF")},
                          {6, 2, Kind::Empty}, // =A6*10 over a text: an error result reads as empty
                          {6, 3, Kind::Text, 0, QStringLiteral("șir ţ")},
                          {8, 2, Kind::Empty},
                          {7, 1, Kind::Empty},
                      });
}

TEST_F(LibreOfficeWorkbook, StreamsWeDoNotTouchTravelUnchanged)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    const xls::CompoundFile before = xls::CompoundFile::fromBytes(original);
    const xls::CompoundFile after =
        xls::CompoundFile::fromBytes(xls::Workbook::fromBytes(original, source).toBytes());
    ASSERT_EQ(after.root().children.size(), before.root().children.size());
    int carried = 0;
    for (const xls::CompoundEntry &entry : before.root().children) {
        if (entry.name == "Workbook")
            continue;
        const auto same =
            std::find_if(after.root().children.begin(), after.root().children.end(),
                         [&](const xls::CompoundEntry &e) { return e.name == entry.name; });
        ASSERT_NE(same, after.root().children.end()) << entry.name.toStdString();
        EXPECT_EQ(same->data, entry.data) << entry.name.toStdString();
        ++carried;
    }
    EXPECT_GE(carried, 1); // the summary information at least
    EXPECT_EQ(after.root().classId, before.root().classId);
}

TEST_F(LibreOfficeWorkbook, RowsInsertedAmongSharedFormulasKeepThemPointingAtTheirCells)
{
    xls::Workbook book = xls::Workbook::load(source);
    book.insertRowCopies(6, 6, 6, 2);
    book.setNumber(6, 1, 4);
    book.setNumber(7, 1, 5);
    book.insertRowCopies(2, 2, 3, 1); // a copy of the first shared formula's row
    book.setNumber(3, 1, 7);
    book.deleteRows(9, 1); // the data row left below its copies
    const QString out = dir.filePath(QStringLiteral("out.xls"));
    book.save(out);

    const QList<QStringList> lines = peers::libreOfficeCells(out);
    ASSERT_EQ(lines.size(), 10);
    const QStringList expected[] = {{"1", "10"},         {"7", "70"}, {"2", "20"}, {"3", "30"},
                                    {"15.03.2024", "1"}, {"4", "40"}, {"5", "50"}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines[i + 1].mid(0, 2), expected[i]) << "line " << i + 2;
    EXPECT_EQ(lines[2 + 4][2], QStringLiteral("șir ţ"));
    // The sum grew over the inserted rows and no longer meets the data row's error.
    EXPECT_EQ(lines[9][1], QStringLiteral("221"));
    const QJsonObject sheet = peers::xlrdSheet(out);
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), (QJsonArray{QJsonArray{1, 1, 1, 2}}));
    const QJsonObject heights = sheet[QStringLiteral("heights")].toObject();
    EXPECT_EQ(heights[QStringLiteral("7")], heights[QStringLiteral("8")]);
    EXPECT_GT(heights[QStringLiteral("7")].toDouble(), 30);
}

TEST_F(LibreOfficeWorkbook, NamedRangeConditionalFormatAndHyperlinkFollowTheRows)
{
    // A named range, a conditional format and a hyperlink, which all name rows of the sheet.
    const QString ranges = convert(QStringLiteral("ranges.fods"));
    const Ranges before = rangesOf(ranges);
    ASSERT_EQ(before.namedRange, QStringLiteral("$Foaie.$A$2:.$A$4"));
    ASSERT_EQ(before.conditionalRange, QStringLiteral("Foaie.B2:Foaie.B4"));
    ASSERT_EQ(before.linkRow, 5);

    xls::Workbook book = xls::Workbook::load(ranges);
    book.insertRowCopies(3, 3, 3, 2);
    book.deleteRows(2, 1);
    const QString out = dir.filePath(QStringLiteral("moved.xls"));
    book.save(out);
    const Ranges after = rangesOf(out);
    EXPECT_EQ(after.namedRange, QStringLiteral("$Foaie.$A$2:.$A$5"));
    EXPECT_EQ(after.conditionalRange, QStringLiteral("Foaie.B2:Foaie.B5"));
    EXPECT_EQ(after.sumFormula, QStringLiteral("of:=SUM([.A2:.A5])"));
    EXPECT_EQ(after.linkRow, 6);
}

} // namespace
