#pragma once

#include "engine/dbf/Value.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The rows of one column of a result sorted by value, so that a filter "COLUMN=value" finds
// its rows without reading every row again. Values compare as conditions do: numbers as
// numbers, dates as dates, texts with trailing blanks ignored.
class QueryIndex
{
public:
    QueryIndex(int rows, const std::function<Value(int)> &valueOf);

    // The rows whose value equals target (Null finds the blank ones), ascending.
    std::vector<int> rowsEqual(const Value &target) const;

private:
    std::vector<std::pair<double, int>> m_numbers;
    std::vector<std::pair<double, int>> m_dates; // day numbers
    std::vector<std::pair<QByteArray, int>> m_texts;
    std::vector<std::pair<double, int>> m_booleans;
    std::vector<int> m_nulls;
};

} // namespace engine
