#pragma once

#include <vector>

namespace engine::sql {

// A number key of an order: one value per record, Null (NaN) first ascending, last descending.
struct NumberKey
{
    const double *values;
    bool descending = false;
};

// Sorts records (ascending) by keys, ties by record, as words that pack each record's keys above
// its number, with no comparison made. Only for many records, where every key is a whole number or
// Null and all of them fit one word beside the record numbers of a table of recordCount; otherwise
// false, with records untouched.
bool sortPacked(std::vector<int> &records, const std::vector<NumberKey> &keys, int recordCount);

} // namespace engine::sql
