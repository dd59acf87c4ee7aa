#include "engine/sql/SqlColumns.h"

#include "engine/dbf/Parallel.h"
#include "engine/sql/FieldNumber.h"
#include "engine/sql/LargeVector.h"
#include "engine/sql/PackedOrder.h"
#include "engine/sql/ParallelSort.h"
#include "engine/sql/SqlValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::sql {

namespace {

// Records decoded or sorted per range of work: small enough to spread a table over every
// core, large enough that a range costs more than handing it to a thread.
constexpr qint64 kRecordsPerRange = 16 * 1024;

// Records read per range of work that reads each record of the table: a wide record is a
// fetch from memory of its own, so a table of wide records is cut finer.
qint64 recordsPerRange(const DbfTable &table)
{
    // A record of 100 bytes would give 20971 records and is cut to 16384; one of 512 bytes gives
    // 4096; one of 4000 bytes gives 524 and is raised to 1024. The max(1, ...) keeps a record
    // length of zero from dividing by zero.
    constexpr qint64 kBytesPerRange = 2 * 1024 * 1024;
    return std::clamp(kBytesPerRange / std::max(1, table.header().recordLength), qint64(1024),
                      kRecordsPerRange);
}

// The items of [0, n) that keep(i) keeps, in that order. Each range writes its items where
// it begins in one list made here (memory taken on the worker threads would stay with them),
// which is then closed up.
template <typename Keep>
std::vector<int> kept(int n, const Keep &keep, qint64 perRange = kRecordsPerRange)
{
    const Parallel::Split split = Parallel::split(n, perRange);
    // Sized for the case that every item is kept, so a range can never run out of room or reach
    // into the next one's slots.
    std::vector<int> out = largeVector<int>(size_t(n));
    std::vector<qint64> counts(size_t(split.ranges));
    Parallel::run(split.ranges, [&](int i) {
        int *const from = out.data() + split.begin(i);
        int *to = from;
        const qint64 end = split.end(i); // once, not a division per record
        for (qint64 r = split.begin(i); r < end; ++r) {
            // The write position never passes the slot of item r, since at most one item is
            // written per step from the same start.
            if (keep(int(r)))
                *to++ = int(r);
        }
        counts[size_t(i)] = to - from;
    });
    // The first range's items already stand at the front. With n = 0 there may be no ranges, and
    // front() of an empty vector must not be called.
    qint64 length = split.ranges > 0 ? counts.front() : 0;
    for (int i = 1; i < split.ranges; ++i) {
        // Ranges are closed up in ascending order, so the target lies at or before the source and
        // no items still to be moved are overwritten. With ranges of 4 that kept 3 and 2 items,
        // the second pair moves from slots 4 and 5 to slots 3 and 4, and length becomes 5.
        std::copy_n(out.begin() + split.begin(i), counts[size_t(i)], out.begin() + length);
        length += counts[size_t(i)];
    }
    out.resize(size_t(length));
    return out;
}

// Sorts each run of items that are alike with sortRun(first, last), on every core: each
// range of items sorts the runs that begin in it, to their end.
template <typename T, typename Alike, typename SortRun>
void sortRuns(std::vector<T> &items, const Alike &alike, const SortRun &sortRun)
{
    const qint64 n = qint64(items.size());
    Parallel::forRanges(n, kRecordsPerRange, [&](qint64 begin, qint64 end) {
        qint64 run = begin;
        // A run that began before this range belongs to the range where it began, so its tail is
        // skipped here. If it covers the whole range, nothing is left to do.
        while (run > 0 && run < end && alike(items[size_t(run - 1)], items[size_t(run)]))
            ++run;
        while (run < end) {
            qint64 past = run + 1;
            // The search goes on to n, not to end: with ranges of 16384, a run over items 16000 to
            // 16999 is sorted whole by the first range, and the second starts at 17000.
            while (past < n && alike(items[size_t(run)], items[size_t(past)]))
                ++past;
            sortRun(items.data() + run, items.data() + past);
            run = past;
        }
    });
}

} // namespace

PictureData::PictureData(const DbfTable &table, KeptOrders kept) : PictureData(table)
{
    m_count = kept.records;
    m_live = std::move(kept.live);
    for (KeptOrders::Order &o : kept.orders) {
        Order order;
        for (const auto &[name, descending] : o.keys) {
            const int field = table.fieldIndex(name);
            if (field < 0)
                break;
            order.emplace_back(field, descending);
        }
        if (order.size() == o.keys.size() && !hasOrder(order))
            m_ranks.push_back({std::move(order), std::nullopt, std::move(o.places)});
    }
}

std::optional<KeptOrders> PictureData::keptUnder(FileStamp stamp)
{
    if (m_ranks.empty())
        return std::nullopt;
    KeptOrders kept{std::move(stamp), m_count, live(), {}};
    for (const Ranked &r : m_ranks) {
        if (kept.orders.size() == KeptOrders::kMaxOrders)
            break;
        KeptOrders::Order o;
        for (const auto &[field, descending] : r.order)
            o.keys.emplace_back(m_table->fields()[field].name, descending);
        o.places = r.places;
        kept.orders.push_back(std::move(o));
    }
    return kept;
}

const std::vector<int> &PictureData::live()
{
    // An engaged but empty list is a valid answer for a table whose records are all deleted, so
    // the optional, not the length, tells whether the work was done.
    if (!m_live) {
        m_live = kept(
            m_table->recordCount(),
            [this](int r) {
                // Offset 0 because a dBASE record starts with its deletion mark, the only byte
                // this pass needs.
                m_table->prefetchAhead(int(r), 0);
                return !m_table->isDeleted(r);
            },
            recordsPerRange(*m_table));
    }
    return *m_live;
}

double PictureData::numberOf(const DbfTable &table, int record, int field)
{
    // The direct read below indexes the field list and the offsets unchecked, so a field number
    // outside the table is turned away here.
    if (field < 0 || field >= table.fields().size())
        return table.value(record, field).toNumber(); // throws for the column
    return fieldNumber(table.fields()[field],
                       table.record(record).data() + table.header().offsets[size_t(field)]);
}

// References into the map stay good when other columns are added, since an unordered_map does not
// move its elements. OrderKeys counts on this when it keeps pointers to several columns.
const std::vector<double> &PictureData::numbers(int field)
{
    decodeNumbers({field});
    return m_numbers.at(field);
}

void PictureData::decodeNumbers(std::vector<int> fields)
{
    // Leaves each missing field once, in ascending order: {5, 2, 5, 3} with 3 already decoded
    // becomes {2, 5}. A duplicate would cost a second decoding whose column emplace would then
    // drop.
    std::erase_if(fields, [this](int f) { return m_numbers.contains(f); });
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    if (fields.empty())
        return;
    const size_t records = size_t(m_table->recordCount());
    std::vector<std::vector<double>> out;
    for (size_t i = 0; i < fields.size(); ++i)
        out.push_back(largeVector<double>(records));
    const qint64 perRange = recordsPerRange(*m_table);
    Parallel::forRanges(qint64(records), perRange, [&](qint64 begin, qint64 end) {
        // The prefetch aims at the lowest numbered of the wanted fields, which the sort above put
        // first. at() throws for a field number outside the table.
        const int offset = m_table->header().offsets.at(size_t(fields.front()));
        for (qint64 r = begin; r < end; ++r) {
            m_table->prefetchAhead(int(r), offset);
            for (size_t i = 0; i < fields.size(); ++i)
                out[i][size_t(r)] = numberOf(*m_table, int(r), fields[i]);
        }
    });
    // Columns enter the map only after the whole pass, so an exception from it leaves no
    // half-filled column to be taken for a finished one.
    for (size_t i = 0; i < fields.size(); ++i)
        m_numbers.emplace(fields[i], std::move(out[i]));
}

const std::vector<QByteArray> &PictureData::texts(int field)
{
    auto it = m_texts.find(field);
    if (it != m_texts.end())
        return it->second;
    // Deleted records get their text too: the vector is indexed by record number, not by place in
    // live().
    std::vector<QByteArray> out(size_t(m_table->recordCount()));
    const qint64 perRange = recordsPerRange(*m_table);
    Parallel::forRanges(qint64(out.size()), perRange, [&](qint64 begin, qint64 end) {
        const int offset = m_table->header().offsets.at(size_t(field));
        for (qint64 r = begin; r < end; ++r) {
            m_table->prefetchAhead(int(r), offset);
            out[size_t(r)] = m_table->value(int(r), field).toText();
        }
    });
    return m_texts.emplace(field, std::move(out)).first->second;
}

// Takes the cheapest source at hand: the kept entries, then an order already made that begins with
// this field, then a fresh sort.
const std::vector<PictureData::Entry> &PictureData::sorted(int field)
{
    auto it = m_sorted.find(field);
    if (it != m_sorted.end())
        return it->second;
    const std::vector<double> &values = numbers(field);
    for (const Ranked &known : m_ranks) {
        // Only an ascending lead will do, as the entries must rise by value. Further keys in that
        // order do no harm, because sortedFrom() puts ties back in record order.
        if (!known.order.empty() && known.order.front() == std::pair(field, false))
            return m_sorted.emplace(field, sortedFrom(known.places, values)).first->second;
    }
    const std::vector<int> &records = live();
    // These are positions in live(), not records yet; the next pass replaces them in place. With
    // live records {0, 2, 3, 5} and a Null in record 2, positions {0, 2, 3} become records {0, 3,
    // 5}. Nulls must go because NaN compares false with everything and would break both the sort
    // and the searches.
    std::vector<int> known = kept(int(records.size()), [&](int i) {
        return !std::isnan(values[size_t(records[size_t(i)])]);
    });
    Parallel::forRanges(qint64(known.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i)
            known[size_t(i)] = records[size_t(known[size_t(i)])];
    });
    const bool packed = sortPacked(known, {{values.data()}}, m_count);
    std::vector<Entry> out(known.size());
    Parallel::forRanges(qint64(out.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i)
            out[size_t(i)] = {values[size_t(known[size_t(i)])], known[size_t(i)]};
    });
    // When sortPacked declines, the pairs are compared by value and then by record, which gives
    // the same order as the packed sort must.
    if (!packed)
        parallelSort(out, std::less<Entry>());
    return m_sorted.emplace(field, std::move(out)).first->second;
}

// From the live records in an order that sorts by the field first: its Nulls lead, and each
// run of equal values is left to put in record order.
std::vector<PictureData::Entry> PictureData::sortedFrom(const std::vector<int> &places,
                                                        const std::vector<double> &values)
{
    // An ascending order places a Null as minus infinity, so the Nulls form one block at the
    // front. If there is nothing else, firstValue is the end and the result is empty.
    const auto firstValue = std::find_if(places.begin(), places.end(),
                                         [&](int r) { return !std::isnan(values[size_t(r)]); });
    const qint64 nulls = firstValue - places.begin();
    std::vector<Entry> out(places.size() - size_t(nulls));
    Parallel::forRanges(qint64(out.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i) {
            const int r = places[size_t(nulls + i)];
            out[size_t(i)] = {values[size_t(r)], r};
        }
    });
    // Later keys may have arranged equal values otherwise: an order by unit and name can list unit
    // 7 as records 9, 4, and here they become 4, 9. The values are equal within a run, so sorting
    // the pairs sorts by record.
    sortRuns(
        out, [](const Entry &a, const Entry &b) { return a.first == b.first; },
        [](Entry *first, Entry *last) { std::sort(first, last); });
    return out;
}

std::pair<const PictureData::Entry *, const PictureData::Entry *>
PictureData::bounds(int field, const Range &range)
{
    const std::vector<Entry> &s = sorted(field);
    const Entry *begin = s.data();
    const Entry *end = s.data() + s.size();
    // An inclusive low starts at the first entry equal to it, an exclusive one after the last.
    // Over values 1, 3, 3, 5 a low of 3 starts at index 1 when inclusive and at index 3 when
    // exclusive.
    const Entry *from =
        range.lowInclusive ? std::lower_bound(begin, end, range.low,
                                              [](const Entry &e, double v) { return e.first < v; })
                           : std::upper_bound(begin, end, range.low,
                                              [](double v, const Entry &e) { return v < e.first; });
    // The search starts at from, so a range whose high lies below its low comes out empty rather
    // than reversed.
    const Entry *to = range.highInclusive
                          ? std::upper_bound(from, end, range.high,
                                             [](double v, const Entry &e) { return v < e.first; })
                          : std::lower_bound(from, end, range.high,
                                             [](const Entry &e, double v) { return e.first < v; });
    return {from, std::max(from, to)};
}

std::vector<int> PictureData::recordsIn(int field, const Range &range)
{
    // The entries come by value: (1, record 8), (2, record 3) must be returned as 3, 8.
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

// The first call for a field pays for its sort; later ones cost two binary searches.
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
        // sorted() leaves out Nulls and deleted records, so its two ends are the extremes. Both
        // are kept at once, and NaN stands for a field with no values.
        const std::pair<double, double> e = s.empty()
                                                ? std::make_pair(std::nan(""), std::nan(""))
                                                : std::make_pair(s.front().first, s.back().first);
        it = m_extremes.emplace(field, e).first;
    }
    return largest ? it->second.second : it->second.first;
}

std::pair<const int *, const int *> PictureData::textEqual(int field, const QByteArray &text)
{
    // This reference points into m_ranks and stays good here because texts() adds no order.
    const Ranked &known = ranked({{field, false}});
    const QByteArray *values = texts(field).data();
    const int *begin = known.places.data();
    const int *end = begin + known.places.size();
    // The search has to compare with compareTexts, as the sort did, or the places would not be
    // partitioned for it. Equal texts were tied by record, so the run found is ascending.
    const int *from = std::lower_bound(begin, end, text, [values](int r, const QByteArray &t) {
        return compareTexts(values[r], t) < 0;
    });
    const int *to = std::upper_bound(from, end, text, [values](const QByteArray &t, int r) {
        return compareTexts(t, values[r]) < 0;
    });
    return {from, to};
}

bool PictureData::hasOrder(const Order &order) const
{
    // Only the very same keys count: an order by unit alone is not reported when the records were
    // sorted by unit and name. Nothing is worked out here.
    return std::any_of(m_ranks.begin(), m_ranks.end(),
                       [&order](const Ranked &known) { return known.order == order; });
}

// The first sixteen bytes of each record's text in field, big-endian, zero past its end: two
// texts whose heads differ compare as their heads do (a shorter text is a prefix padded with
// the least byte), so only equal heads need the texts themselves.
std::vector<PictureData::OrderKeys::TextHead> PictureData::OrderKeys::headsOf(const DbfTable &table,
                                                                              int field)
{
    std::vector<TextHead> heads = largeVector<TextHead>(size_t(table.recordCount()));
    const qint64 perRange = recordsPerRange(table);
    Parallel::forRanges(qint64(heads.size()), perRange, [&](qint64 begin, qint64 end) {
        for (qint64 r = begin; r < end; ++r) {
            table.prefetchAhead(int(r), table.header().offsets[size_t(field)]);
            const QByteArrayView text = table.textBytes(int(r), field);
            const auto part = [&](qsizetype from) {
                quint64 v = 0;
                // The text "AB" gives 0x4142000000000000 and a second part of 0. The cast to
                // quint8 matters: a byte of 0x80 or more taken as a signed char would be extended
                // with ones over the bytes already shifted in.
                for (qsizetype i = from; i < from + 8; ++i)
                    v = (v << 8) | (i < text.size() ? quint8(text[i]) : 0u);
                return v;
            };
            heads[size_t(r)] = {part(0), part(8)};
        }
    });
    return heads;
}

PictureData::OrderKeys::OrderKeys(PictureData &data, const Order &order, bool forWholeSort)
{
    const auto isNumber = [&data](int field) {
        return comparesAsNumber(data.table().fields()[field].type);
    };
    std::vector<int> numeric;
    for (const auto &[field, descending] : order) {
        if (isNumber(field))
            numeric.push_back(field);
    }
    data.decodeNumbers(numeric); // the keys of a record together: one fetch of it for all
    for (const auto &[field, descending] : order) {
        const FieldType type = data.table().fields()[field].type;
        Key k{descending};
        if (isNumber(field)) {
            // Already decoded above, so this only looks the column up.
            k.numbers = data.numbers(field).data();
        } else if (type == FieldType::Character) { // compared where they lie: no text per record
            k = Key{descending, nullptr, nullptr, &data.table(), field};
            if (forWholeSort) {
                // When m_heads grows, the inner vectors are moved and keep their buffers, so the
                // heads pointers of earlier keys stay good.
                m_heads.push_back(headsOf(data.table(), field));
                k.heads = m_heads.back().data();
            }
        } else {
            // Text fields of other types are compared by their decoded texts.
            k.texts = data.texts(field).data();
        }
        m_keys.push_back(k);
    }
}

bool PictureData::OrderKeys::numericOnly() const
{
    return std::all_of(m_keys.begin(), m_keys.end(), [](const Key &k) { return k.numbers; });
}

// Stops at the first text key even when numbers follow: number, text, number gives 1. Without a
// text key it is the number of keys.
size_t PictureData::OrderKeys::numericLead() const
{
    return size_t(
        std::find_if(m_keys.begin(), m_keys.end(), [](const Key &k) { return !k.numbers; }) -
        m_keys.begin());
}

// count must not exceed numericLead(), since a text key has no numbers to point to.
std::vector<NumberKey> PictureData::OrderKeys::numberKeys(size_t count) const
{
    std::vector<NumberKey> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back({m_keys[i].numbers, m_keys[i].descending});
    return out;
}

// Key i must be a number key. The result is never NaN, so plain comparison orders it, Nulls
// included.
double PictureData::OrderKeys::number(size_t i, int r) const
{
    return orderedNumber(m_keys[i].numbers[r], m_keys[i].descending);
}

// Ties go by record, so that the order is total and a record's place can be searched for.
bool PictureData::OrderKeys::less(int a, int b, size_t from) const
{
    for (size_t i = from; i < m_keys.size(); ++i) {
        const Key &k = m_keys[i];
        if (k.numbers) {
            // number() has already negated a descending key, so one comparison serves both
            // directions; a text key has its sign turned instead.
            const double x = number(i, a);
            const double y = number(i, b);
            if (x != y)
                return x < y;
        } else if (const int c = compareText(k, a, b); c != 0) {
            return k.descending ? c > 0 : c < 0;
        }
    }
    return a < b;
}

int PictureData::OrderKeys::compareText(const Key &k, int a, int b) const
{
    // Heads settle the comparison only when they differ. Texts that agree in their first sixteen
    // bytes go on to the full comparison below.
    if (k.heads && k.heads[a] != k.heads[b])
        return k.heads[a] < k.heads[b] ? -1 : 1;
    if (k.inPlace)
        return sql::compareTexts(k.inPlace->textBytes(a, k.field),
                                 k.inPlace->textBytes(b, k.field));
    return sql::compareTexts(k.texts[a], k.texts[b]);
}

std::vector<int> PictureData::ranksOf(const std::vector<int> &sortedRecords) const
{
    // Records missing from the list, the deleted ones, keep -1. With 5 records sorted as {4, 1},
    // record 4 gets rank 0, record 1 gets rank 1 and the rest stay -1.
    std::vector<int> ranks = largeVector(size_t(m_count), -1);
    rankFrom(ranks, sortedRecords, 0);
    return ranks;
}

void PictureData::rankFrom(std::vector<int> &ranks, const std::vector<int> &places, size_t from)
{
    // from must not exceed places.size(), or the unsigned difference wraps. A record stands in
    // places once, so no two ranges write the same rank.
    Parallel::forRanges(qint64(places.size() - from), kRecordsPerRange,
                        [&](qint64 begin, qint64 end) {
                            for (size_t i = from + size_t(begin); i < from + size_t(end); ++i)
                                ranks[size_t(places[i])] = int(i);
                        });
}

namespace {

// An order of up to N number keys, packed beside the record that breaks their ties: a
// plain sort of small rows.
template <size_t N, typename Key> void sortByNumbers(std::vector<int> &records, const Key &key)
{
    // Holding the keys in the row spares each comparison a jump into the columns. They come from
    // number(), where a Null is an infinity, so the comparison has no NaN to deal with.
    struct Row
    {
        std::array<double, N> keys;
        int record;
        bool operator<(const Row &o) const
        {
            for (size_t k = 0; k < N; ++k) {
                if (keys[k] != o.keys[k])
                    return keys[k] < o.keys[k];
            }
            return record < o.record;
        }
    };
    std::vector<Row> rows(records.size());
    Parallel::forRanges(qint64(rows.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i) {
            Row &row = rows[size_t(i)];
            row.record = records[size_t(i)];
            for (size_t k = 0; k < N; ++k)
                row.keys[k] = key(k, row.record);
        }
    });
    parallelSort(rows, std::less<Row>());
    Parallel::forRanges(qint64(rows.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i)
            records[size_t(i)] = rows[size_t(i)].record;
    });
}

// Records sorted by their first lead keys, each run alike in those keys sorted by the rest:
// a text after a number (a unit's employees by name) is compared only within its run. When
// the text's heads were taken, a run is sorted as a row of (head, record) pairs, so that most
// comparisons look at the row alone.
template <typename Keys>
void sortWithinRuns(std::vector<int> &records, const Keys &keys, size_t lead)
{
    // The records must already be sorted by the first lead keys, so that those alike in them are
    // neighbours. There must also be a key at lead, since its heads are asked for below.
    const auto alike = [&](int a, int b) {
        for (size_t i = 0; i < lead; ++i) {
            if (keys.number(i, a) != keys.number(i, b))
                return false;
        }
        return true;
    };
    const auto less = [&keys, lead](int a, int b) { return keys.less(a, b, lead); };
    // Null when the key at lead is a text that is not read in place; its runs are then sorted
    // through less alone.
    const auto *heads = keys.heads(lead);
    if (!heads) {
        sortRuns(records, alike, [&](int *first, int *last) { std::sort(first, last, less); });
        return;
    }
    const bool descending = keys.descending(lead);
    sortRuns(records, alike, [&](int *first, int *last) {
        std::vector<std::pair<std::remove_cvref_t<decltype(*heads)>, int>> row;
        row.reserve(size_t(last - first));
        for (const int *r = first; r != last; ++r)
            row.emplace_back(heads[*r], *r);
        std::sort(row.begin(), row.end(), [&](const auto &x, const auto &y) {
            if (x.first != y.first)
                return descending ? y.first < x.first : x.first < y.first;
            // Equal heads leave the rest to less, which compares the full text, then the later
            // keys, then the record.
            return less(x.second, y.second);
        });
        for (const auto &item : row)
            *first++ = item.second;
    });
}

} // namespace

// Keys that are not all whole numbers (texts, amounts) are compared.
void PictureData::sortByKeys(std::vector<int> &records, const OrderKeys &keys)
{
    const auto key = [&keys](size_t i, int r) { return i < keys.size() ? keys.number(i, r) : 0.0; };
    // A text key or more than four keys rules out fixed rows, so the records are compared through
    // the columns.
    if (!keys.numericOnly() || keys.size() > 4)
        parallelSort(records, [&keys](int a, int b) { return keys.less(a, b); });
    else if (keys.size() <= 1)
        sortByNumbers<1>(records, key);
    else if (keys.size() == 2)
        sortByNumbers<2>(records, key);
    else
        sortByNumbers<4>(records, key);
}

const std::vector<int> &PictureData::ranks(const Order &order)
{
    Ranked &known = ranked(order);
    // The places are inverted once; later calls return the kept ranks.
    if (!known.ranks)
        known.ranks = ranksOf(known.places);
    return *known.ranks;
}

const std::vector<int> &PictureData::places(const Order &order)
{
    return ranked(order).places;
}

std::pair<int, int> PictureData::leadingRun(const Order &order, double v)
{
    // order must have at least one key, and the first must be a number or date field.
    const int field = order.front().first;
    const bool descending = order.front().second;
    if (std::isnan(v) || std::isinf(v))
        return {0, 0}; // where the order puts Nulls, which equal nothing
    const std::vector<double> &values = numbers(field);
    const std::vector<int> &places = ranked(order).places;
    // Negated for a descending key like the values, so both searches see rising numbers. Values 9,
    // 5, 5, 2 sorted descending are seen as -9, -5, -5, -2; for v = 5 the key is -5 and the result
    // is [1, 3).
    const double key = orderedNumber(v, descending);
    const auto from = std::partition_point(places.begin(), places.end(), [&](int r) {
        return orderedNumber(values[size_t(r)], descending) < key;
    });
    const auto to = std::partition_point(from, places.end(), [&](int r) {
        return orderedNumber(values[size_t(r)], descending) <= key;
    });
    return {int(from - places.begin()), int(to - places.begin())};
}

PictureData::Ranked &PictureData::ranked(const Order &order)
{
    for (Ranked &known : m_ranks) {
        if (known.order == order)
            return known;
    }
    const OrderKeys keys(*this, order, true);
    // A copy, since the sort rearranges it while live() must stay ascending.
    std::vector<int> sortedRecords = live();
    const size_t lead = keys.numericLead();
    // With no leading number key there is nothing to pack. If sortPacked declines, sortByKeys
    // handles all keys, texts included. If it succeeds and keys remain, only runs alike in the
    // packed ones are sorted further; if none remain, its order is final, so it has to leave ties
    // in record order.
    if (lead == 0 || !sortPacked(sortedRecords, keys.numberKeys(lead), m_count))
        sortByKeys(sortedRecords, keys);
    else if (lead < keys.size())
        sortWithinRuns(sortedRecords, keys, lead);
    // Adding an order may move the earlier Ranked elements, so a reference got from ranked(),
    // ranks() or places() holds only until an order not yet known is asked for.
    m_ranks.push_back({order, std::nullopt, std::move(sortedRecords)});
    return m_ranks.back();
}

} // namespace engine::sql
