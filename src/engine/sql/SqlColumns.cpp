#include "engine/sql/SqlColumns.h"

#include "engine/sql/SqlValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::sql {

const std::vector<int> &PictureData::live()
{
    if (!m_live) {
        std::vector<int> out;
        const int n = m_table->recordCount();
        out.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            if (!m_table->isDeleted(r))
                out.push_back(r);
        }
        m_live = std::move(out);
    }
    return *m_live;
}

double PictureData::numberOf(const DbfTable &table, int record, int field)
{
    const Value v = table.value(record, field);
    if (v.isNumber())
        return v.toNumber();
    if (v.isDate())
        return double(v.toDate().toJulianDay());
    return std::nan("");
}

const std::vector<double> &PictureData::numbers(int field)
{
    auto it = m_numbers.find(field);
    if (it != m_numbers.end())
        return it->second;
    const int n = m_table->recordCount();
    std::vector<double> out(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        out[size_t(r)] = numberOf(*m_table, r, field);
    return m_numbers.emplace(field, std::move(out)).first->second;
}

const std::vector<QByteArray> &PictureData::texts(int field)
{
    auto it = m_texts.find(field);
    if (it != m_texts.end())
        return it->second;
    const int n = m_table->recordCount();
    std::vector<QByteArray> out(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        out[size_t(r)] = m_table->value(r, field).toText();
    return m_texts.emplace(field, std::move(out)).first->second;
}

const std::vector<PictureData::Entry> &PictureData::sorted(int field)
{
    auto it = m_sorted.find(field);
    if (it != m_sorted.end())
        return it->second;
    const std::vector<double> &values = numbers(field);
    std::vector<Entry> out;
    out.reserve(live().size());
    for (int r : live()) {
        if (!std::isnan(values[size_t(r)]))
            out.emplace_back(values[size_t(r)], r);
    }
    std::sort(out.begin(), out.end());
    return m_sorted.emplace(field, std::move(out)).first->second;
}

std::pair<const PictureData::Entry *, const PictureData::Entry *>
PictureData::bounds(int field, const Range &range)
{
    const std::vector<Entry> &s = sorted(field);
    const Entry *begin = s.data();
    const Entry *end = s.data() + s.size();
    const Entry *from =
        range.lowInclusive ? std::lower_bound(begin, end, range.low,
                                              [](const Entry &e, double v) { return e.first < v; })
                           : std::upper_bound(begin, end, range.low,
                                              [](double v, const Entry &e) { return v < e.first; });
    const Entry *to = range.highInclusive
                          ? std::upper_bound(from, end, range.high,
                                             [](double v, const Entry &e) { return v < e.first; })
                          : std::lower_bound(from, end, range.high,
                                             [](const Entry &e, double v) { return e.first < v; });
    return {from, std::max(from, to)};
}

std::vector<int> PictureData::recordsIn(int field, const Range &range)
{
    const auto [from, to] = bounds(field, range);
    std::vector<int> out;
    out.reserve(size_t(to - from));
    for (const Entry *e = from; e != to; ++e)
        out.push_back(e->second);
    // One value's records are already ascending; a wider range needs sorting back.
    if (!(range.low == range.high && range.lowInclusive && range.highInclusive))
        std::sort(out.begin(), out.end());
    return out;
}

std::pair<const PictureData::Entry *, const PictureData::Entry *> PictureData::equal(int field,
                                                                                     double v)
{
    return bounds(field, Range{v, true, v, true});
}

size_t PictureData::countIn(int field, const Range &range)
{
    const auto [from, to] = bounds(field, range);
    return size_t(to - from);
}

double PictureData::extreme(int field, bool largest)
{
    auto it = m_extremes.find(field);
    if (it == m_extremes.end()) {
        const std::vector<Entry> &s = sorted(field);
        const std::pair<double, double> e = s.empty()
                                                ? std::make_pair(std::nan(""), std::nan(""))
                                                : std::make_pair(s.front().first, s.back().first);
        it = m_extremes.emplace(field, e).first;
    }
    return largest ? it->second.second : it->second.first;
}

bool PictureData::hasRanks(const Order &order) const
{
    return std::any_of(m_ranks.begin(), m_ranks.end(),
                       [&order](const Ranked &known) { return known.order == order; });
}

PictureData::OrderKeys::OrderKeys(PictureData &data, const Order &order)
{
    for (const auto &[field, descending] : order) {
        const FieldType type = data.table().fields()[field].type;
        Key k{descending};
        if (type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Date)
            k.numbers = data.numbers(field).data();
        else
            k.texts = data.texts(field).data();
        m_keys.push_back(k);
    }
}

bool PictureData::OrderKeys::numericOnly() const
{
    return std::all_of(m_keys.begin(), m_keys.end(), [](const Key &k) { return k.numbers; });
}

double PictureData::OrderKeys::number(size_t i, int r) const
{
    const double v = std::isnan(m_keys[i].numbers[r]) ? -HUGE_VAL : m_keys[i].numbers[r];
    return m_keys[i].descending ? -v : v;
}

// Ties go by record, so that the order is total and a record's place can be searched for.
bool PictureData::OrderKeys::less(int a, int b) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const Key &k = m_keys[i];
        if (k.numbers) {
            const double x = number(i, a);
            const double y = number(i, b);
            if (x != y)
                return x < y;
        } else if (const int c = compareTexts(k.texts[a], k.texts[b]); c != 0) {
            return k.descending ? c > 0 : c < 0;
        }
    }
    return a < b;
}

std::vector<int> PictureData::ranksOf(const std::vector<int> &sortedRecords) const
{
    std::vector<int> ranks(size_t(m_count), -1);
    for (size_t i = 0; i < sortedRecords.size(); ++i)
        ranks[size_t(sortedRecords[i])] = int(i);
    return ranks;
}

const std::vector<int> &PictureData::ranks(const Order &order)
{
    for (const Ranked &known : m_ranks) {
        if (known.order == order)
            return known.ranks;
    }
    const OrderKeys keys(*this, order);
    std::vector<int> sortedRecords = live();
    if (keys.size() <= 4 && keys.numericOnly()) {
        // Keys side by side with the record as the last one: a plain sort of packed rows.
        struct Row
        {
            std::array<double, 4> keys;
            int record;
            bool operator<(const Row &o) const
            {
                return keys != o.keys ? keys < o.keys : record < o.record;
            }
        };
        std::vector<Row> rows;
        rows.reserve(sortedRecords.size());
        for (int r : sortedRecords) {
            Row row{{0, 0, 0, 0}, r};
            for (size_t i = 0; i < keys.size(); ++i)
                row.keys[i] = keys.number(i, r);
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        for (size_t i = 0; i < rows.size(); ++i)
            sortedRecords[i] = rows[i].record;
    } else {
        std::sort(sortedRecords.begin(), sortedRecords.end(),
                  [&keys](int a, int b) { return keys.less(a, b); });
    }
    std::vector<int> ranks = ranksOf(sortedRecords);
    m_ranks.push_back({order, std::move(ranks), std::move(sortedRecords)});
    return m_ranks.back().ranks;
}

} // namespace engine::sql
