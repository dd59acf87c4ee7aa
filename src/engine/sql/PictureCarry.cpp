#include "engine/sql/SqlColumns.h"

#include <algorithm>
#include <cmath>

namespace engine::sql {

namespace {

// sorted without the entries of gone (all of them in it) and with those of come, both
// sorted: one pass, however long the column.
std::vector<PictureData::Entry> patched(const std::vector<PictureData::Entry> &sorted,
                                        const std::vector<PictureData::Entry> &gone,
                                        const std::vector<PictureData::Entry> &come)
{
    std::vector<PictureData::Entry> out;
    out.reserve(sorted.size() - gone.size() + come.size());
    auto drop = gone.begin();
    auto add = come.begin();
    for (const PictureData::Entry &e : sorted) {
        if (drop != gone.end() && *drop == e) {
            ++drop;
            continue;
        }
        for (; add != come.end() && *add < e; ++add)
            out.push_back(*add);
        out.push_back(e);
    }
    out.insert(out.end(), add, come.end());
    return out;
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
        std::vector<int> live;
        live.reserve(d.m_live->size() + changed.size());
        size_t c = 0;
        for (const int r : *d.m_live) {
            for (; c < changed.size() && changed[c] < r; ++c) {
                if (isLive[c])
                    live.push_back(changed[c]);
            }
            if (c < changed.size() && changed[c] == r) {
                if (isLive[c])
                    live.push_back(r);
                ++c;
                continue;
            }
            live.push_back(r);
        }
        for (; c < changed.size(); ++c) {
            if (isLive[c])
                live.push_back(changed[c]);
        }
        d.m_live = std::move(live);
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
        entries = patched(entries, gone, come);
    }
    d.m_extremes.clear(); // read off the ends of the sorted columns again

    for (auto &[field, values] : d.m_numbers) {
        values.resize(size_t(count));
        for (const int r : changed)
            values[size_t(r)] = numberOf(to, r, field);
    }
    for (auto &[field, values] : d.m_texts) {
        values.resize(size_t(count));
        for (const int r : changed)
            values[size_t(r)] = to.value(r, field).toText();
    }
    d.m_table = &to;
    d.m_count = count;

    // Each order: the records in place order without the changed ones, the live changed ones
    // put back where the patched columns place them.
    std::vector<char> isChanged(size_t(count), 0);
    for (const int r : changed)
        isChanged[size_t(r)] = 1;
    for (auto &[order, ranks] : d.m_ranks) {
        std::vector<int> kept(d.m_live->size() + changed.size(), -1);
        size_t held = 0;
        for (int r = 0; r < before; ++r) {
            if (ranks[size_t(r)] >= 0) {
                kept[size_t(ranks[size_t(r)])] = r;
                held = std::max(held, size_t(ranks[size_t(r)]) + 1);
            }
        }
        kept.resize(held);
        std::erase_if(kept, [&](int r) { return isChanged[size_t(r)] != 0; });
        const OrderKeys keys(d, order);
        std::vector<int> come;
        for (size_t i = 0; i < changed.size(); ++i) {
            if (isLive[i])
                come.push_back(changed[i]);
        }
        const auto less = [&keys](int a, int b) { return keys.less(a, b); };
        std::sort(come.begin(), come.end(), less);
        std::vector<int> places;
        places.reserve(kept.size() + come.size());
        auto from = kept.begin();
        for (const int r : come) {
            const auto at = std::lower_bound(from, kept.end(), r, less);
            places.insert(places.end(), from, at);
            places.push_back(r);
            from = at;
        }
        places.insert(places.end(), from, kept.end());
        ranks = d.ranksOf(places);
    }
    return from;
}

} // namespace engine::sql
