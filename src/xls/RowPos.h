#pragma once

#include <cstdint>

namespace xls {

struct Row;

constexpr int lastSheetRow = 65535;

// A row something refers to. Anchored to a row of the first sheet it moves with that row
// when rows are inserted or deleted above it, without anyone renumbering it; a fixed row
// (another sheet's, or the sheet's last row that whole-column references name) stays put.
struct RowPos
{
    Row *row = nullptr;
    int fixed = 0;

    int index() const;
};

// A block of cells of the first sheet (merged cells, conditional formats, hyperlinks).
struct RangeRef
{
    RowPos first;
    RowPos last;
    uint16_t firstCol = 0;
    uint16_t lastCol = 0;
};

} // namespace xls
