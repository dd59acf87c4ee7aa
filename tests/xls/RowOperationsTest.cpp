// Rows inserted as copies and deleted the way the report engine does, checked by the
// programs that open the result.
#include "Peers.h"

#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// Gives each test its own directory and a fresh template, so one test's fill can't affect
// another's.
class ReportRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        peers::writeXlwtFixture(source);
    }

    // One copy of the data row per record, the template row left below them, then removed.
    QString fill(int records)
    {
        xls::Workbook book = xls::Workbook::load(source);
        // `dataRow` is the row the next record goes to, and the template row moves down ahead of
        // it. With three records the data lands in rows 4, 5 and 6 and the template ends in row 7.
        int dataRow = 4;
        for (int k = 1; k <= records; ++k, ++dataRow) {
            book.insertRowCopies(dataRow, dataRow, dataRow, 1);
            book.setText(dataRow, 1, QStringLiteral("r%1").arg(k));
            book.setNumber(dataRow, 2, 10 * k);
        }
        // After the loop `dataRow` is the template's row. With no records that is still row 4, so
        // the template goes and no data row remains.
        book.deleteRows(dataRow, 1);
        // The record count in the name keeps several fills in one directory apart.
        const QString out = dir.filePath(QStringLiteral("filled%1.xls").arg(records));
        book.save(out);
        return out;
    }

    QTemporaryDir dir;
    // Must stay below `dir`: members are initialised in declaration order and this one asks `dir`
    // for a path.
    QString source = dir.filePath(QStringLiteral("template.xls"));
};

TEST_F(ReportRows, CopiesKeepFormatsAndHeightsAndWhatStoodBelowMovesDown)
{
    struct Case
    {
        // The expected rows follow from the count: each record pushes the rows below down by one,
        // and the deleted template pulls them up by one. For three records the sum is in row 5 + 3
        // = 8.
        int records;
        int sumRow, mergedRow;
    };
    for (const Case c : {Case{0, 5, 6}, Case{1, 6, 7}, Case{3, 8, 9}}) {
        SCOPED_TRACE(testing::Message() << c.records << " records");
        const QJsonObject sheet = peers::xlrdSheet(fill(c.records));
        const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
        const QJsonObject heights = sheet[QStringLiteral("heights")].toObject();
        for (int k = 1; k <= c.records; ++k) {
            const int row = 3 + k;
            // Cells are keyed "row,column" counted from one, so the first record's name is under
            // "4,1".
            const QString at = QStringLiteral("%1,").arg(row);
            EXPECT_EQ(cells[at + "1"][QStringLiteral("value")].toString(),
                      QStringLiteral("r%1").arg(k));
            EXPECT_EQ(cells[at + "2"][QStringLiteral("value")].toDouble(), 10 * k);
            for (const char *col : {"1", "2", "3"})
                EXPECT_EQ(cells[at + col][QStringLiteral("border")].toInt(), 1) << row << col;
            EXPECT_EQ(heights[QString::number(row)].toDouble(), 30) << row;
        }
        EXPECT_EQ(
            cells[QStringLiteral("%1,1").arg(c.mergedRow)][QStringLiteral("value")].toString(),
            QStringLiteral("sub date"));
        EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(),
                  (QJsonArray{QJsonArray{1, 1, 1, 3}, QJsonArray{c.mergedRow, c.mergedRow, 1, 2}}));
        // One row past the merged one must be empty. With no records that is row 7, where "sub
        // date" stood in the template, so a leftover of the old last row would show.
        EXPECT_FALSE(cells.contains(QStringLiteral("%1,1").arg(c.sumRow + 2)));
    }
}

TEST_F(ReportRows, FormulasPointAtTheirCellsAfterTheFill)
{
    const QList<QStringList> lines = peers::libreOfficeCells(fill(3));
    ASSERT_GE(lines.size(), 9);
    // Each copy adds its own B to A2; the sum below covers the three records.
    EXPECT_EQ(lines[3], (QStringList{"r1", "10", "13.5"}));
    EXPECT_EQ(lines[4], (QStringList{"r2", "20", "23.5"}));
    EXPECT_EQ(lines[5], (QStringList{"r3", "30", "33.5"}));
    // The records add up to 10 + 20 + 30 = 60, and the other 42 equals the number the template has
    // in B2. A range that didn't grow with the inserted rows would give less.
    EXPECT_EQ(lines[7][1], QStringLiteral("102"));
    EXPECT_EQ(lines[8][0], QStringLiteral("sub date"));
}

} // namespace
