#include "engine/sql/SqlColumns.h"

#include "engine/dbf/Parallel.h"

#include <algorithm>
#include <cmath>

namespace engine::sql {

namespace {

// Up to this many records changing places move the others' ranks by one each, in one pass
// per record; more write the ranks again from the first place that moved.
constexpr size_t kShifted = 4;
// Places looked through per range of work, on every core.
constexpr qint64 kPlacesPerRange = 64 * 1024;

// Room for the records appended next, so that each append does not copy the column.
template <typename T> void grow(std::vector<T> &column, size_t count)
{
    if (column.capacity() < count)
        column.reserve(count + count / 16 + 64);
    column.resize(count);
}

// values without the elements at places (ascending): each run between two of them moves
// once, as a block.
template <typename T> void eraseAt(std::vector<T> &values, const std::vector<size_t> &places)
{
    if (places.empty())
        return;
    auto write = values.begin() + std::ptrdiff_t(places.front());
    for (size_t k = 0; k < places.size(); ++k) {
        const auto from = values.begin() + std::ptrdiff_t(places[k] + 1);
        const auto to =
            k + 1 < places.size() ? values.begin() + std::ptrdiff_t(places[k + 1]) : values.end();
        write = std::move(from, to, write);
    }
    values.erase(write, values.end());
}

// sorted (ascending by less) without the values of gone (every one of them in it) and with
// those of come, both ascending by less too. In place: only the part from the first value
// taken out or put in moves, once; the values taken out are found by halving, not by
// comparing every value after the first.
template <typename T, typename Less = std::less<>>
void patch(std::vector<T> &sorted, const std::vector<T> &gone, const std::vector<T> &come,
           Less less = {})
{
    std::vector<size_t> places;
    places.reserve(gone.size());
    auto from = sorted.begin();
    for (const T &value : gone) {
        from = std::lower_bound(from, sorted.end(), value, less);
        places.push_back(size_t(from - sorted.begin()));
        ++from;
    }
    eraseAt(sorted, places);
    if (come.empty())
        return;
    // Merged from the back, into the room made at the end.
    auto had = std::ptrdiff_t(sorted.size());
    auto add = std::ptrdiff_t(come.size());
    grow(sorted, sorted.size() + come.size());
    for (auto to = std::ptrdiff_t(sorted.size()); add > 0;) {
        if (had > 0 && less(come[size_t(add - 1)], sorted[size_t(had - 1)]))
            sorted[size_t(--to)] = std::move(sorted[size_t(--had)]);
        else
            sorted[size_t(--to)] = come[size_t(--add)];
    }
}

// The places in places of the records of leaving that have one, descending: read off the
// ranks when the order has them, else found in one pass over the places.
std::vector<int> placesOf(const std::vector<int> &leaving, const std::vector<int> &places,
                          const std::optional<std::vector<int>> &ranks)
{
    std::vector<int> out;
    if (ranks) {
        for (const int r : leaving) {
            if ((*ranks)[size_t(r)] >= 0)
                out.push_back((*ranks)[size_t(r)]);
        }
    } else if (!leaving.empty()) {
        const int last = *std::max_element(leaving.begin(), leaving.end());
        std::vector<bool> isLeaving(size_t(last) + 1, false);
        for (const int r : leaving)
            isLeaving[size_t(r)] = true;
        const Parallel::Split split = Parallel::split(qint64(places.size()), kPlacesPerRange);
        std::vector<std::vector<int>> found(size_t(split.ranges));
        Parallel::run(split.ranges, [&](int k) {
            const qint64 end = split.end(k);
            for (qint64 i = split.begin(k); i < end; ++i) {
                const int r = places[size_t(i)];
                if (r <= last && isLeaving[size_t(r)])
                    found[size_t(k)].push_back(int(i));
            }
        });
        for (const std::vector<int> &some : found)
            out.insert(out.end(), some.begin(), some.end());
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

// Every rank at or past place moves by step.
void shiftRanks(std::vector<int> &ranks, int place, int step)
{
    for (int &rank : ranks)
        rank += rank >= place ? step : 0;
}

} // namespace

// What carried() works from: the changed records as they were in the earlier picture and as
// they are now, read before anything is patched, and for each column, which of the changed
// records' values differ.
class PictureData::Carry
{
public:
    Carry(PictureData &data, const DbfTable &to, const std::vector<int> &changed)
        : m_picture(data), m_to(to), m_changed(changed), m_before(data.m_count),
          m_count(to.recordCount()), m_wasLive(changed.size(), 0), m_isLive(changed.size(), 0)
    {
        for (size_t i = 0; i < changed.size(); ++i) {
            const int r = changed[i];
            m_isLive[i] = !to.isDeleted(r);
            if (m_picture.m_live && r < m_before)
                m_wasLive[i] =
                    std::binary_search(m_picture.m_live->begin(), m_picture.m_live->end(), r);
        }
    }

    void liveRecords();
    void numbers(); // the columns of numbers, and their sorted entries
    void texts();
    void orders(); // after the columns: an order places records by them

private:
    // A record live in both pictures with a column's value unchanged keeps its entry there:
    // taken out and put back it would move everything past it, which for most changes is
    // most of the table.
    bool stays(size_t i, const std::vector<char> &moved) const
    {
        return m_wasLive[i] && m_isLive[i] && !moved[i];
    }
    std::vector<char> &movedIn(int field)
    {
        return m_moved.try_emplace(field, m_changed.size(), 0).first->second;
    }
    void order(Ranked &ranked);

    PictureData &m_picture;
    const DbfTable &m_to;
    const std::vector<int> &m_changed;
    const int m_before; // the earlier picture's records
    const int m_count;
    std::vector<char> m_wasLive;
    std::vector<char> m_isLive;
    std::unordered_map<int, std::vector<char>> m_moved;
};

void PictureData::Carry::liveRecords()
{
    if (!m_picture.m_live)
        return;
    std::vector<int> gone;
    std::vector<int> come;
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (m_wasLive[i] == m_isLive[i])
            continue;
        if (m_wasLive[i])
            gone.push_back(m_changed[i]);
        if (m_isLive[i])
            come.push_back(m_changed[i]);
    }
    patch(*m_picture.m_live, gone, come);
}

void PictureData::Carry::numbers()
{
    // The changed records' values now, and which of them differ, before any column moves.
    std::unordered_map<int, std::vector<double>> numbersNow;
    for (auto &[field, values] : m_picture.m_numbers) {
        std::vector<double> &now = numbersNow[field];
        std::vector<char> &differs = movedIn(field);
        for (size_t i = 0; i < m_changed.size(); ++i) {
            const int r = m_changed[i];
            now.push_back(numberOf(m_to, r, field));
            const double was = r < m_before ? values[size_t(r)] : std::nan("");
            const bool same =
                r < m_before && (was == now[i] || (std::isnan(was) && std::isnan(now[i])));
            differs[i] |= !same;
        }
    }

    for (auto &[field, entries] : m_picture.m_sorted) {
        const std::vector<double> &old = m_picture.m_numbers.at(field);
        const std::vector<double> &now = numbersNow.at(field);
        const std::vector<char> &differs = m_moved.at(field);
        std::vector<Entry> gone;
        std::vector<Entry> come;
        for (size_t i = 0; i < m_changed.size(); ++i) {
            if (stays(i, differs))
                continue;
            const int r = m_changed[i];
            if (m_wasLive[i] && !std::isnan(old[size_t(r)]))
                gone.emplace_back(old[size_t(r)], r);
            if (m_isLive[i] && !std::isnan(now[i]))
                come.emplace_back(now[i], r);
        }
        std::sort(gone.begin(), gone.end());
        std::sort(come.begin(), come.end());
        patch(entries, gone, come);
    }
    m_picture.m_extremes.clear(); // read off the ends of the sorted columns again

    for (auto &[field, values] : m_picture.m_numbers) {
        const std::vector<double> &now = numbersNow.at(field);
        grow(values, size_t(m_count));
        for (size_t i = 0; i < m_changed.size(); ++i)
            values[size_t(m_changed[i])] = now[i];
    }
}

void PictureData::Carry::texts()
{
    for (auto &[field, values] : m_picture.m_texts) {
        std::vector<char> &differs = movedIn(field);
        grow(values, size_t(m_count));
        for (size_t i = 0; i < m_changed.size(); ++i) {
            const int r = m_changed[i];
            QByteArray now = m_to.value(r, field).toText();
            differs[i] |= r >= m_before || values[size_t(r)] != now;
            values[size_t(r)] = std::move(now);
        }
    }
}

// Each order: the changed records taken out of their places and the live ones put back
// where the patched columns place them. Ranks, where worked out, follow: a few records move
// the others' ranks by one each, in one pass; many write again the ranks of the records from
// the first place that moved.
void PictureData::Carry::orders()
{
    for (Ranked &ranked : m_picture.m_ranks)
        order(ranked);
}

void PictureData::Carry::order(Ranked &ranked)
{
    std::vector<int> &places = ranked.places;
    // A record whose keys in this order are unchanged keeps its place, ties going by record.
    std::vector<char> keyMoved(m_changed.size(), 0);
    for (const auto &[field, descending] : ranked.order) {
        const auto it = m_moved.find(field);
        for (size_t i = 0; i < m_changed.size(); ++i)
            keyMoved[i] |= it == m_moved.end() || it->second[i];
    }
    std::vector<int> leaving;
    std::vector<int> come;
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (stays(i, keyMoved))
            continue;
        if (m_changed[i] < m_before)
            leaving.push_back(m_changed[i]);
        if (m_isLive[i])
            come.push_back(m_changed[i]);
    }
    const std::vector<int> gone = placesOf(leaving, places, ranked.ranks); // descending
    if (ranked.ranks) {
        grow(*ranked.ranks, size_t(m_count));
        for (size_t i = 0; i < m_changed.size(); ++i) {
            if (!stays(i, keyMoved))
                (*ranked.ranks)[size_t(m_changed[i])] = -1;
        }
    }
    const OrderKeys keys(m_picture, ranked.order);
    const auto less = [&keys](int a, int b) { return keys.less(a, b); };
    if (gone.size() + come.size() <= kShifted) {
        for (const int place : gone) {
            places.erase(places.begin() + place);
            if (ranked.ranks)
                shiftRanks(*ranked.ranks, place, -1);
        }
        for (const int r : come) {
            const auto at = std::lower_bound(places.begin(), places.end(), r, less);
            const int place = int(at - places.begin());
            places.insert(at, r);
            if (ranked.ranks) {
                shiftRanks(*ranked.ranks, place, +1);
                (*ranked.ranks)[size_t(r)] = place;
            }
        }
        return;
    }
    std::vector<size_t> taken(gone.rbegin(), gone.rend());
    eraseAt(places, taken);
    std::vector<int> sortedCome = come;
    std::sort(sortedCome.begin(), sortedCome.end(), less);
    size_t firstMoved = taken.empty() ? places.size() : taken.front();
    if (!sortedCome.empty()) {
        const auto first = std::lower_bound(places.begin(), places.end(), sortedCome.front(), less);
        firstMoved = std::min(firstMoved, size_t(first - places.begin()));
    }
    patch(places, {}, sortedCome, less);
    if (ranked.ranks)
        rankFrom(*ranked.ranks, places, firstMoved);
}

PictureData PictureData::carried(PictureData from, const DbfTable &to,
                                 const std::vector<int> &changed)
{
    if (to.recordCount() < from.m_count)
        return PictureData(to);
    Carry carry(from, to, changed);
    carry.liveRecords();
    carry.numbers();
    carry.texts();
    from.m_table = &to;
    from.m_count = to.recordCount();
    carry.orders();
    return from;
}

} // namespace engine::sql
