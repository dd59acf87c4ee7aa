// Workbooks LibreOffice writes (shared formulas, its own streams and records) read, edited
// and written back.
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

// Three similar formulas (LibreOffice shares them), a date, a Boolean (which LibreOffice
// writes as a number), a tall data row and a sum below it.
constexpr char fods[] = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.5in" style:use-optimal-row-height="false"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Foaie">
<table:table-row><table:table-cell office:value-type="string" table:number-columns-spanned="2" table:number-rows-spanned="1"><text:p>Antet</text:p></table:table-cell><table:covered-table-cell/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="1"/><table:table-cell table:formula="of:=[.A2]*10" office:value-type="float" office:value="10"/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="2"/><table:table-cell table:formula="of:=[.A3]*10" office:value-type="float" office:value="20"/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="3"/><table:table-cell table:formula="of:=[.A4]*10" office:value-type="float" office:value="30"/></table:table-row>
<table:table-row><table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2024-03-15"/><table:table-cell office:value-type="boolean" office:boolean-value="true"/></table:table-row>
<table:table-row table:style-name="ro1"><table:table-cell office:value-type="string"><text:p>#DBF</text:p></table:table-cell><table:table-cell table:formula="of:=[.A6]*10" office:value-type="float" office:value="0"/><table:table-cell office:value-type="string"><text:p>șir ţ</text:p></table:table-cell></table:table-row>
<table:table-row/>
<table:table-row><table:table-cell/><table:table-cell table:formula="of:=SUM([.B2:.B6])" office:value-type="float" office:value="60"/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)fods";

// A named range, a conditional format and a hyperlink, which all name rows of the sheet.
constexpr char rangesFods[] = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles><style:style style:name="Mare" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style></office:styles>
<office:automatic-styles><style:style style:name="ce1" style:family="table-cell"><style:map style:condition="cell-content()&gt;15" style:apply-style-name="Mare" style:base-cell-address="Foaie.B2"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Foaie">
<table:table-row><table:table-cell office:value-type="string"><text:p>Antet</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="1"/><table:table-cell table:style-name="ce1" office:value-type="float" office:value="10"/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="2"/><table:table-cell table:style-name="ce1" office:value-type="float" office:value="20"/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="3"/><table:table-cell table:style-name="ce1" office:value-type="float" office:value="30"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p><text:a xlink:href="https://example.org/">legatura</text:a></text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:formula="of:=SUM([.A2:.A4])" office:value-type="float" office:value="6"/></table:table-row>
</table:table>
<table:named-expressions><table:named-range table:name="Valori" table:base-cell-address="$Foaie.$A$2" table:cell-range-address="$Foaie.$A$2:.$A$4"/></table:named-expressions>
</office:spreadsheet></office:body></office:document>
)fods";

class LibreOfficeWorkbook : public ::testing::Test
{
protected:
    void SetUp() override { source = convert(fods); }

    QString convert(const char *content)
    {
        EXPECT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("book.fods")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        return peers::libreOfficeConvert(file.fileName(), QStringLiteral("xls"));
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
            row += std::max(1, attributes.value(QStringLiteral("table:number-rows-repeated")).toInt());
        else if (xml.name() == QLatin1String("a"))
            out.linkRow = row;
        else if (xml.name() == QLatin1String("named-range"))
            out.namedRange = attributes.value(QStringLiteral("table:cell-range-address")).toString();
        else if (xml.name() == QLatin1String("conditional-format"))
            out.conditionalRange = attributes.value(QStringLiteral("calcext:target-range-address")).toString();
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
    struct Expected
    {
        int row, col;
        Kind kind;
        double number;
        QString text;
    };
    const Expected cases[] = {
        {1, 1, Kind::Text, 0, QStringLiteral("Antet")},
        {1, 2, Kind::Empty, 0, {}},
        {2, 2, Kind::Number, 10, {}},
        {4, 2, Kind::Number, 30, {}},
        {5, 1, Kind::Number, 45366, {}},
        {5, 2, Kind::Number, 1, {}},
        {6, 1, Kind::Text, 0, QStringLiteral("#DBF")},
        {6, 3, Kind::Text, 0, QStringLiteral("șir ţ")},
        {6, 2, Kind::Empty, 0, {}}, // =A6*10 over a text: an error result reads as empty
        {8, 2, Kind::Empty, 0, {}},
        {7, 1, Kind::Empty, 0, {}},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << e.row << "," << e.col);
        const xls::Cell cell = book.cell(e.row, e.col);
        EXPECT_EQ(cell.kind, e.kind);
        EXPECT_EQ(cell.text, e.text);
        EXPECT_EQ(cell.number, e.number);
    }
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
        const auto same = std::find_if(after.root().children.begin(), after.root().children.end(),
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
    book.deleteRows(9, 1);             // the data row left below its copies
    const QString out = dir.filePath(QStringLiteral("out.xls"));
    book.save(out);

    const QList<QStringList> lines = peers::libreOfficeCells(out);
    ASSERT_EQ(lines.size(), 10);
    const QStringList expected[] = {{"1", "10"}, {"7", "70"}, {"2", "20"}, {"3", "30"},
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
    const QString ranges = convert(rangesFods);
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
