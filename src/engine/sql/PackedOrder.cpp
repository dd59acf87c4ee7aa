/*
 * Sorts records as 64-bit integers. A first parallel pass finds each key's range and whether its
 * values are whole; from that range each key gets a code just wide enough, and a second pass packs
 * the codes and the record number into one word per record. The words are sorted and the record
 * numbers read back out of them. Each refusal comes before the first write to records, so the
 * caller still holds its list intact.
 */
#include "engine/sql/PackedOrder.h"

#include "engine/dbf/Parallel.h"
#include "engine/sql/RadixSort.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>

namespace engine::sql {
namespace {

constexpr qint64 kRecordsPerRange = 32 * 1024;
// Below this, counting digits costs more than comparing.
constexpr size_t kWorthPacking = 4096;
// Whole numbers past this are not all held exactly, nor their differences.
constexpr double kExact = 4503599627370496.0; // 2^52

// The values one key takes over the records, Nulls aside.
struct Span
{
    // Inverted until a value is added, so a key that is Null throughout ends with low above high.
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    bool whole = true;

    void add(const Span &o)
    {
        low = std::min(low, o.low);
        high = std::max(high, o.high);
        whole = whole && o.whole;
    }
};

// Places in the key's order: Null 0 (or the last, descending), values above it.
struct Code
{
    NumberKey key;
    double low = 0;
    double high = 0;
    int bits = 0;

    // With values from 3 to 7, ascending gives Null 0, 3 as 1 and 7 as 5; descending gives 7 as 0,
    // 3 as 4 and Null 5.
    quint64 of(int record) const
    {
        const double v = key.values[record];
        if (std::isnan(v))
            return key.descending ? quint64(high - low) + 1 : 0;
        const quint64 up = quint64(v - low); // -0 and 0 alike
        return key.descending ? quint64(high - low) - up : up + 1;
    }
};

} // namespace

bool sortPacked(std::vector<int> &records, const std::vector<NumberKey> &keys, int recordCount)
{
    if (records.size() < kWorthPacking)
        return false;
    std::vector<Span> spans(keys.size());
    std::mutex lock;
    Parallel::forRanges(qint64(records.size()), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        std::vector<Span> mine(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            for (qint64 i = begin; i < end; ++i) {
                const double v = keys[k].values[records[size_t(i)]];
                if (std::isnan(v))
                    continue;
                mine[k].low = std::min(mine[k].low, v);
                mine[k].high = std::max(mine[k].high, v);
                // An infinity fails the bound too, so low and high are finite wherever they are
                // subtracted.
                mine[k].whole = mine[k].whole && std::abs(v) < kExact && v == std::floor(v);
            }
        }
        const std::lock_guard<std::mutex> held(lock);
        for (size_t k = 0; k < keys.size(); ++k)
            spans[k].add(mine[k]);
    });
    std::vector<Code> codes;
    int bits = std::bit_width(quint64(std::max(1, recordCount - 1)));
    const int recordBits = bits;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!spans[k].whole)
            return false;
        Code c{keys[k]};
        if (spans[k].low <= spans[k].high) {
            c.low = spans[k].low;
            c.high = spans[k].high;
        }
        // Codes run from 0 to the span plus one, Null taking one of them: values 3 to 7 need codes
        // up to 5, so 3 bits.
        c.bits = std::bit_width(quint64(c.high - c.low) + 1);
        bits += c.bits;
        if (bits > 64)
            return false;
        codes.push_back(c);
    }
    // Left untouched here: the threads that fill it fault its pages in, not this one alone.
    const size_t n = records.size();
    const std::unique_ptr<quint64[]> words = std::make_unique_for_overwrite<quint64[]>(n);
    Parallel::forRanges(qint64(n), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i) {
            const int r = records[size_t(i)];
            quint64 w = 0;
            // Each later key shifts the earlier ones up, so the first key decides first and the
            // record number, lowest, breaks ties.
            for (const Code &c : codes)
                w = (w << c.bits) | c.of(r);
            words[size_t(i)] = (w << recordBits) | quint64(r);
        }
    });
    radixSort(words.get(), n, bits, recordBits);
    const quint64 mask = (quint64(1) << recordBits) - 1;
    Parallel::forRanges(qint64(n), kRecordsPerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i)
            records[size_t(i)] = int(words[size_t(i)] & mask);
    });
    return true;
}

} // namespace engine::sql
