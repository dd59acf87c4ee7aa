#include "engine/sql/SqlColumns.h"

#include <algorithm>
#include <cmath>

namespace engine::sql {

namespace {

// Up to this many entries are put in or taken out where they lie: each moves the tail of the
// column once, cheaper than copying all of it while they are few.
constexpr size_t kInPlace = 4;

// sorted (ascending) without the values of gone (all of them in it) and with those of come,
// both ascending.
template <typename T>
void patch(std::vector<T> &sorted, const std::vector<T> &gone, const std::vector<T> &come)
{
    if (gone.size() + come.size() <= kInPlace) {
        for (const T &v : gone)
            sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), v));
        for (const T &v : come)
            sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), v), v);
        return;
    }
    std::vector<T> out;
    out.reserve(sorted.size() - gone.size() + come.size());
    auto drop = gone.begin();
    auto add = come.begin();
    for (const T &v : sorted) {
        if (drop != gone.end() && *drop == v) {
            ++drop;
            continue;
        }
        for (; add != come.end() && *add < v; ++add)
            out.push_back(*add);
        out.push_back(v);
    }
    out.insert(out.end(), add, come.end());
    sorted = std::move(out);
}

// Every rank at or past place moves by step.
void shiftRanks(std::vector<int> &ranks, int place, int step)
{
    for (int &rank : ranks)
        rank += rank >= place ? step : 0;
}

// Room for the records appended next, so that each append does not copy the column.
template <typename T> void grow(std::vector<T> &column, int count)
{
    if (column.capacity() < size_t(count))
        column.reserve(size_t(count) + size_t(count) / 16 + 64);
    column.resize(size_t(count));
}

} // namespace

PictureData PictureData::carried(PictureData from, const DbfTable &to,
                                 const std::vector<int> &changed)
{
    const int count = to.recordCount();
    if (count < from.m_count)
        return PictureData(to);
    const int before = from.m_count;
    PictureData &d = from;

    // What the changed records were in the earlier picture, read before anything is patched.
    std::vector<char> wasLive(changed.size(), 0);
    std::vector<char> isLive(changed.size(), 0);
    for (size_t i = 0; i < changed.size(); ++i) {
        const int r = changed[i];
        isLive[i] = !to.isDeleted(r);
        if (d.m_live && r < before)
            wasLive[i] = std::binary_search(d.m_live->begin(), d.m_live->end(), r);
    }

    if (d.m_live) {
        std::vector<int> gone;
        std::vector<int> come;
        for (size_t i = 0; i < changed.size(); ++i) {
            if (wasLive[i])
                gone.push_back(changed[i]);
            if (isLive[i])
                come.push_back(changed[i]);
        }
        patch(*d.m_live, gone, come);
    }

    for (auto &[field, entries] : d.m_sorted) {
        const std::vector<double> &old = d.m_numbers.at(field);
        std::vector<Entry> gone;
        std::vector<Entry> come;
        for (size_t i = 0; i < changed.size(); ++i) {
            const int r = changed[i];
            if (wasLive[i] && !std::isnan(old[size_t(r)]))
                gone.emplace_back(old[size_t(r)], r);
            const double now = isLive[i] ? numberOf(to, r, field) : std::nan("");
            if (!std::isnan(now))
                come.emplace_back(now, r);
        }
        std::sort(gone.begin(), gone.end());
        std::sort(come.begin(), come.end());
        patch(entries, gone, come);
    }
    d.m_extremes.clear(); // read off the ends of the sorted columns again

    for (auto &[field, values] : d.m_numbers) {
        grow(values, count);
        for (const int r : changed)
            values[size_t(r)] = numberOf(to, r, field);
    }
    for (auto &[field, values] : d.m_texts) {
        grow(values, count);
        for (const int r : changed)
            values[size_t(r)] = to.value(r, field).toText();
    }
    d.m_table = &to;
    d.m_count = count;

    // Each order: the changed records taken out of their places and the live ones put back
    // where the patched columns place them. A few move the others' ranks by one each, in
    // one pass; many make the ranks again from the places.
    std::vector<int> come;
    for (size_t i = 0; i < changed.size(); ++i) {
        if (isLive[i])
            come.push_back(changed[i]);
    }
    for (Ranked &ranked : d.m_ranks) {
        std::vector<int> &ranks = ranked.ranks;
        std::vector<int> &places = ranked.places;
        std::vector<int> gone; // places, descending
        for (const int r : changed) {
            if (r < before && ranks[size_t(r)] >= 0)
                gone.push_back(ranks[size_t(r)]);
        }
        std::sort(gone.begin(), gone.end(), std::greater<>());
        grow(ranks, count);
        for (const int r : changed)
            ranks[size_t(r)] = -1;
        const OrderKeys keys(d, ranked.order);
        const auto less = [&keys](int a, int b) { return keys.less(a, b); };
        if (gone.size() + come.size() <= kInPlace) {
            for (const int place : gone) {
                places.erase(places.begin() + place);
                shiftRanks(ranks, place, -1);
            }
            for (const int r : come) {
                const auto at = std::lower_bound(places.begin(), places.end(), r, less);
                const int place = int(at - places.begin());
                places.insert(at, r);
                shiftRanks(ranks, place, +1);
                ranks[size_t(r)] = place;
            }
            continue;
        }
        std::erase_if(places, [&](int r) { return ranks[size_t(r)] < 0; });
        std::vector<int> sortedCome = come;
        std::sort(sortedCome.begin(), sortedCome.end(), less);
        std::vector<int> merged;
        merged.reserve(places.size() + sortedCome.size());
        auto next = places.begin();
        for (const int r : sortedCome) {
            const auto at = std::lower_bound(next, places.end(), r, less);
            merged.insert(merged.end(), next, at);
            merged.push_back(r);
            next = at;
        }
        merged.insert(merged.end(), next, places.end());
        places = std::move(merged);
        ranks = d.ranksOf(places);
    }
    return from;
}

} // namespace engine::sql
