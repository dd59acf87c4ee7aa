#include "engine/sql/RadixSort.h"

#include "engine/dbf/Parallel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace engine::sql {
namespace {

constexpr int kDigitBits = 11;
constexpr size_t kBuckets = size_t(1) << kDigitBits;
constexpr qint64 kKeysPerRange = 64 * 1024;

} // namespace

void radixSort(quint64 *keys, size_t n, int bits, int sortedBelow)
{
    const Parallel::Split split = Parallel::split(qint64(n), kKeysPerRange);
    if (n < 2)
        return;
    // Left untouched until the first pass fills it, on the threads that move the keys.
    const std::unique_ptr<void, void (*)(void *)> spare(std::malloc(n * sizeof(quint64)),
                                                        std::free);
    if (!spare)
        throw std::bad_alloc();
    quint64 *from = keys;
    quint64 *to = static_cast<quint64 *>(spare.get());
    // Where each range puts its keys of each digit.
    std::vector<size_t> places(size_t(split.ranges) * kBuckets);
    for (int shift = sortedBelow; shift < bits; shift += kDigitBits) {
        const auto digit = [shift](quint64 k) { return size_t(k >> shift) & (kBuckets - 1); };
        std::fill(places.begin(), places.end(), 0);
        Parallel::run(split.ranges, [&](int i) {
            size_t *counts = places.data() + size_t(i) * kBuckets;
            // Ends taken once: the counts might alias the split, which would then be worked
            // out again, with a division, for every key.
            const qint64 end = split.end(i);
            for (qint64 k = split.begin(i); k < end; ++k)
                ++counts[digit(from[k])];
        });
        size_t at = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            for (int i = 0; i < split.ranges; ++i) {
                size_t &place = places[size_t(i) * kBuckets + b];
                const size_t count = place;
                place = at;
                at += count;
            }
        }
        Parallel::run(split.ranges, [&](int i) {
            size_t *next = places.data() + size_t(i) * kBuckets;
            const qint64 end = split.end(i);
            for (qint64 k = split.begin(i); k < end; ++k)
                to[next[digit(from[k])]++] = from[k];
        });
        std::swap(from, to);
    }
    if (from != keys) {
        Parallel::forRanges(qint64(n), kKeysPerRange, [&](qint64 begin, qint64 end) {
            std::copy(from + begin, from + end, keys + begin);
        });
    }
}

} // namespace engine::sql
