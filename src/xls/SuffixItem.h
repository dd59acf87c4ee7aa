#pragma once

#include "xls/BiffRecords.h"
#include "xls/RowPos.h"

#include <vector>

namespace xls {

// A record after the cells. Merged cells, conditional formats and hyperlinks keep their
// ranges anchored; everything else is carried as it came.
struct SuffixItem
{
    enum class Kind : uint8_t
    {
        Plain,
        Merges,
        CondFmt,
        Hlink,
        HlinkTooltip
    };

    Kind kind = Kind::Plain;
    Record record;
    std::vector<RangeRef> ranges;
    std::vector<Record> followers; // the CF rules of a conditional format
};

} // namespace xls
