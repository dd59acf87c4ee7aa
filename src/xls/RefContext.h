#pragma once

#include <cstdint>
#include <functional>

namespace xls {

struct Row;

// What formula references need from their surroundings: the first sheet's row at an index
// (created when missing) and whether an external-sheet index names the first sheet.
struct RefContext
{
    std::function<Row *(int)> rowAt;
    std::function<bool(uint16_t)> isFirstSheet;
};

} // namespace xls
