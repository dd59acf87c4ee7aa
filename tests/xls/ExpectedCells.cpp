/*
 * Reads each listed cell from the workbook and compares every field, so one call reports all
 * mismatches.
 */
#include "ExpectedCells.h"

#include <gtest/gtest.h>

void expectCells(const xls::Workbook &book, std::initializer_list<ExpectedCell> cells)
{
    for (const ExpectedCell &e : cells) {
        // Names the cell in each failure, since the checks below share the same lines.
        SCOPED_TRACE(testing::Message() << "cell " << e.row << "," << e.col);
        const xls::Cell cell = book.cell(e.row, e.col);
        EXPECT_EQ(cell.kind, e.kind);
        EXPECT_EQ(cell.number, e.number);
        EXPECT_EQ(cell.text, e.text);
        EXPECT_EQ(cell.boolean, e.boolean);
    }
}
