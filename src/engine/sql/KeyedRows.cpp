#include "engine/sql/KeyedRows.h"

#include <algorithm>
#include <numeric>

namespace engine::sql {

KeyedRows::KeyedRows(std::shared_ptr<PictureData> data, PictureData::Order order,
                     std::vector<int> fieldOfColumn)
    : m_data(std::move(data)), m_order(std::move(order)), m_fieldOfColumn(std::move(fieldOfColumn))
{
}

std::optional<std::vector<int>> KeyedRows::rowsEqual(int column, const Value &target) const
{
    if (column < 0 || column >= int(m_fieldOfColumn.size()) || m_fieldOfColumn[size_t(column)] < 0)
        return std::nullopt;
    const int field = m_fieldOfColumn[size_t(column)];
    const FieldType type = m_data->table().fields()[field].type;
    double key;
    if (target.isNumber() && (type == FieldType::Numeric || type == FieldType::Float))
        key = target.toNumber();
    else if (target.isDate() && type == FieldType::Date)
        key = double(target.toDate().toJulianDay());
    else
        return std::nullopt;
    if (!m_order.empty() && m_order.front().first == field) {
        // The rows of one value of the order's first key are one run of the result.
        const auto [first, past] = m_data->leadingRun(m_order, key);
        std::vector<int> rows(size_t(past - first));
        std::iota(rows.begin(), rows.end(), first);
        return rows;
    }
    const auto [from, to] = m_data->equal(field, key);
    std::vector<int> rows;
    rows.reserve(size_t(to - from));
    if (m_order.empty()) {
        const std::vector<int> &live = m_data->live();
        for (const auto *e = from; e != to; ++e)
            rows.push_back(
                int(std::lower_bound(live.begin(), live.end(), e->second) - live.begin()));
        return rows; // the entries of one value go by record, and so do these rows
    }
    const std::vector<int> &ranks = m_data->ranks(m_order);
    for (const auto *e = from; e != to; ++e)
        rows.push_back(ranks[size_t(e->second)]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace engine::sql
