/*
 * Answers which rows hold a given value by sorting a column once and searching it by halves. The
 * constructor reads each row's value and files it by kind, and a lookup goes only to the list of
 * the target's kind, so the text 1 never matches the number 1.
 */
#include "engine/sql/QueryIndex.h"

#include "engine/sql/SqlValue.h"

#include <algorithm>

namespace engine {

namespace {

// The 0 paired with v is a filler, as only the first members are compared. From (1, 4), (3, 0),
// (3, 2) the value 3 gives rows 0 and 2.
std::vector<int> rowsOf(const std::vector<std::pair<double, int>> &sorted, double v)
{
    const auto range =
        std::equal_range(sorted.begin(), sorted.end(), std::make_pair(v, 0),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> out;
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    return out;
}

} // namespace

// Calls valueOf once per row in ascending order; an exception from it leaves no index behind.
QueryIndex::QueryIndex(int rows, const std::function<Value(int)> &valueOf)
{
    for (int r = 0; r < rows; ++r) {
        const Value v = valueOf(r);
        if (v.isNumber())
            m_numbers.emplace_back(v.toNumber(), r);
        else if (v.isDate())
            m_dates.emplace_back(double(v.toDate().toJulianDay()), r);
        else if (v.isText())
            m_texts.emplace_back(v.toText(), r);
        else if (v.isBool())
            m_booleans.emplace_back(v.toBool() ? 1.0 : 0.0, r);
        else
            m_nulls.push_back(r);
    }
    // Rows stay ascending within one value: the sorts are stable over rows taken in order.
    for (auto *numbers : {&m_numbers, &m_dates, &m_booleans})
        std::stable_sort(numbers->begin(), numbers->end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    // The lookup in rowsEqual must order texts by this same comparison, or its binary search would
    // miss rows.
    std::stable_sort(m_texts.begin(), m_texts.end(), [](const auto &a, const auto &b) {
        return sql::compareTexts(a.first, b.first) < 0;
    });
}

std::vector<int> QueryIndex::rowsEqual(const Value &target) const
{
    if (target.isNull())
        return m_nulls;
    if (target.isNumber())
        return rowsOf(m_numbers, target.toNumber());
    if (target.isDate())
        return rowsOf(m_dates, double(target.toDate().toJulianDay()));
    if (target.isBool())
        return rowsOf(m_booleans, target.toBool() ? 1.0 : 0.0);
    const QByteArray wanted = target.toText();
    const auto range = std::equal_range(
        m_texts.begin(), m_texts.end(), std::make_pair(wanted, 0),
        [](const auto &a, const auto &b) { return sql::compareTexts(a.first, b.first) < 0; });
    std::vector<int> out;
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    return out;
}

} // namespace engine
