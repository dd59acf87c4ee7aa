#pragma once

#include "engine/dbf/Parallel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine::sql {

namespace detail {

// How many of the first k items of the stable merge of a and b come from a.
template <typename T, typename Less>
size_t takenFromFirst(const T *a, size_t na, const T *b, size_t nb, size_t k, const Less &less)
{
    size_t low = k > nb ? k - nb : 0;
    size_t high = std::min(k, na);
    while (low < high) {
        const size_t i = low + (high - low) / 2;
        // a[i] belongs among the first k when it goes before b[k - i - 1] (a wins ties).
        if (!less(b[k - i - 1], a[i]))
            low = i + 1;
        else
            high = i;
    }
    return low;
}

} // namespace detail

// Sorts items by less on every core: ranges sorted at once, then merged pairwise, each merge
// cut into pieces that are merged at once. For a strict total order (no two items equal) the
// result is std::sort's, whatever the split; the lists' orders end on the record for that.
template <typename T, typename Less> void parallelSort(std::vector<T> &items, const Less &less)
{
    // Plain values: the spare buffer is raw memory.
    static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>);
    constexpr qint64 kMinRun = 16 * 1024;
    const size_t n = items.size();
    // One run per thread: each round of merges waits for its slowest piece.
    const Parallel::Split runs =
        Parallel::split(qint64(n), std::max<qint64>(kMinRun, qint64(n) / Parallel::threads()));
    if (runs.ranges <= 1) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    for (int i = 0; i <= runs.ranges; ++i)
        bounds.push_back(size_t(runs.begin(i)));
    Parallel::run(runs.ranges, [&](int i) {
        std::sort(items.begin() + runs.begin(i), items.begin() + runs.end(i), less);
    });
    // Left untouched until the merges fill it, on the threads that merge.
    const std::unique_ptr<void, void (*)(void *)> spare(std::malloc(n * sizeof(T)), std::free);
    if (!spare)
        throw std::bad_alloc();
    T *from = items.data();
    T *to = static_cast<T *>(spare.get());
    while (bounds.size() > 2) {
        const size_t pairs = (bounds.size() - 1) / 2;
        const size_t pieces = size_t(std::max(1, Parallel::threads() / int(pairs)));
        Parallel::run(int((pairs + (bounds.size() - 1) % 2) * pieces), [&](int task) {
            const size_t pair = size_t(task) / pieces;
            const size_t piece = size_t(task) % pieces;
            const size_t begin = bounds[2 * pair];
            const size_t middle = bounds[std::min(2 * pair + 1, bounds.size() - 1)];
            const size_t end = bounds[std::min(2 * pair + 2, bounds.size() - 1)];
            const size_t length = end - begin;
            const size_t k0 = length * piece / pieces;
            const size_t k1 = length * (piece + 1) / pieces;
            const T *a = from + begin;
            const T *b = from + middle;
            const size_t i0 = detail::takenFromFirst(a, middle - begin, b, end - middle, k0, less);
            const size_t i1 = detail::takenFromFirst(a, middle - begin, b, end - middle, k1, less);
            std::merge(a + i0, a + i1, b + (k0 - i0), b + (k1 - i1), to + begin + k0, less);
        });
        std::vector<size_t> merged;
        for (size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != n)
            merged.push_back(n);
        bounds = std::move(merged);
        std::swap(from, to);
    }
    if (from != items.data()) {
        Parallel::forRanges(qint64(n), kMinRun, [&](qint64 begin, qint64 end) {
            std::copy(from + begin, from + end, items.data() + begin);
        });
    }
}

} // namespace engine::sql
