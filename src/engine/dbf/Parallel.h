#pragma once

#include <QtGlobal>

#include <functional>

namespace engine {

// Work on whole tables spread over the machine's cores: a pool of threads started on first
// use, of which the calling thread is one. One job runs at a time; a call made while another
// is running (from another thread, or from inside a task) runs its tasks alone on its own
// thread, so it never waits on the pool. Results must not depend on how work is split:
// the tests run every split against the one-range one.
class Parallel
{
public:
    // The threads a job may use, the caller's included.
    static int threads();

    // Runs task(0) ... task(tasks - 1), each once, and returns when all have. The first
    // exception a task throws is thrown here once every task has ended; tasks not yet begun
    // by then are skipped.
    static void run(int tasks, const std::function<void(int)> &task);

    // count items cut into consecutive ranges of about equal size: one per minRange items, at
    // most a few per thread (the ranges of a busy core are taken over by the others).
    struct Split
    {
        qint64 count = 0;
        int ranges = 0;
        qint64 begin(int range) const { return count * range / ranges; }
        qint64 end(int range) const { return begin(range + 1); }
    };
    static Split split(qint64 count, qint64 minRange);
    // Runs work(begin, end) over each range of split(count, minRange) at once.
    static void forRanges(qint64 count, qint64 minRange,
                          const std::function<void(qint64 begin, qint64 end)> &work);

    // While it lives, jobs use at most `threads` threads and ranges of `minRange` items
    // whatever their callers ask: tests split small tables as finely as large ones are.
    class Override
    {
    public:
        Override(int threads, qint64 minRange);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;
    };
};

} // namespace engine
