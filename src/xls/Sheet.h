#pragma once

#include "xls/RefContext.h"
#include "xls/Row.h"
#include "xls/SuffixItem.h"

#include <memory>
#include <vector>

namespace xls {

// The first worksheet: records before the cells, the rows, records after them. Rows live in
// one vector of stable objects, so inserting copies costs the rows below the insertion point
// and nothing that refers to a row has to be renumbered. Rows and columns count from 0 here.
class Sheet
{
public:
    Sheet();
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    void setFirstSheetTest(std::function<bool(uint16_t)> isFirstSheet);
    const RefContext &context() const { return m_context; }

    Row *rowAt(int index); // created, with the rows before it, when missing
    const std::vector<std::unique_ptr<Row>> &rows() const { return m_rows; }

    int usedRows() const;
    int usedColumns() const { return m_usedColumns; }
    const SheetCell *cell(int row, int col) const;
    // The cell at row, col; a new one is blank with format `xf`.
    SheetCell &cellAt(int row, int col, uint16_t xf = 15);
    void putCell(int row, SheetCell cell);

    void insertRowCopies(int first, int last, int dest, int count);
    // `names` are formulas outside the sheet (defined names) whose references follow too.
    void deleteRows(int first, int count, const std::vector<Formula *> &names);
    bool rowsMoved() const { return m_rowsMoved; }

    std::vector<Record> prefix; // placeholders of type Index and Dimensions are rebuilt on write
    std::vector<SuffixItem> suffix;

private:
    void noteCells(Row *row);
    void findLastUsed();

    std::vector<std::unique_ptr<Row>> m_rows;
    RefContext m_context;
    Row *m_lastUsed = nullptr;
    int m_usedColumns = 0;
    bool m_rowsMoved = false;
};

} // namespace xls
