#pragma once

#include "xls/RowPos.h"
#include "xls/SheetCell.h"

#include <QByteArray>

#include <vector>

namespace xls {

// A merged block kept by its top row, so copying rows copies their merges without a search.
struct Merge
{
    RowPos last;
    uint16_t firstCol = 0;
    uint16_t lastCol = 0;
};

// One row of the first sheet. `index` is its current 0-based number; everything that refers
// to the row holds a pointer to it.
struct Row
{
    int index = 0;
    QByteArray record;            // the ROW record's 16 bytes, empty when the file had none
    std::vector<SheetCell> cells; // ascending columns
    std::vector<Merge> merges;
};

inline int RowPos::index() const
{
    return row ? row->index : fixed;
}

} // namespace xls
