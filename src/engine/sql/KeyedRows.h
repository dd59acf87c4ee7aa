#pragma once

#include "engine/dbf/Value.h"
#include "engine/sql/SqlColumns.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::sql {

// The rows of a result that holds every live record of one table, in record order or in
// the order of its ORDER BY: the rows whose number or date column equals a value are found
// through the table's sorted column, at the cost of the matches and not of the table.
class KeyedRows
{
public:
    // fieldOfColumn: the table field each result column shows, -1 for none.
    KeyedRows(std::shared_ptr<PictureData> data, PictureData::Order order,
              std::vector<int> fieldOfColumn);

    // The rows whose column equals target, ascending; nothing when the column cannot be
    // searched that way (texts, Null, a value of another type).
    std::optional<std::vector<int>> rowsEqual(int column, const Value &target) const;

private:
    std::shared_ptr<PictureData> m_data;
    PictureData::Order m_order;
    std::vector<int> m_fieldOfColumn;
};

} // namespace engine::sql
