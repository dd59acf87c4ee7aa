#include "engine/dbf/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::atomic<int> g_threadLimit{0};
std::atomic<qint64> g_minRange{0};

// Asked once: the count is read from a system file each time, which a statement of a tenth
// of a millisecond would pay for several times over.
int machineThreads()
{
    static const int count = int(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

struct Job
{
    const std::function<void(int)> *task;
    int tasks;
    int seats; // workers that may still join
    std::atomic<int> next{0};
    std::mutex errorLock;
    std::exception_ptr error;

    void work()
    {
        for (int i = next++; i < tasks; i = next++) {
            try {
                (*task)(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!error)
                    error = std::current_exception();
                next = tasks;
            }
        }
    }
};

// Workers wait for a job, join it while it has seats, and leave it when its tasks are all
// taken. The caller takes tasks too, then closes the job and waits for the workers in it, so
// no worker touches a job once its run() has returned.
class Pool
{
public:
    Pool()
    {
        for (int i = 1; i < machineThreads(); ++i)
            m_workers.emplace_back([this] { serve(); });
    }

    ~Pool()
    {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_workers)
            t.join();
    }

    // False when another job holds the pool.
    bool run(Job &job)
    {
        std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_job = &job;
            ++m_generation;
        }
        m_wake.notify_all();
        job.work();
        std::unique_lock<std::mutex> lock(m_lock);
        m_job = nullptr;
        m_left.wait(lock, [this] { return m_inJob == 0; });
        return true;
    }

private:
    void serve()
    {
        quint64 seen = 0;
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || (m_job && m_generation != seen); });
            if (m_stopping)
                return;
            seen = m_generation;
            Job *job = m_job;
            if (job->seats == 0)
                continue;
            --job->seats;
            ++m_inJob;
            lock.unlock();
            job->work();
            lock.lock();
            if (--m_inJob == 0)
                m_left.notify_all();
        }
    }

    std::mutex m_busy;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_left;
    std::vector<std::thread> m_workers;
    Job *m_job = nullptr;
    quint64 m_generation = 0;
    int m_inJob = 0;
    bool m_stopping = false;
};

Pool &pool()
{
    static Pool p;
    return p;
}

} // namespace

int Parallel::threads()
{
    const int limit = g_threadLimit;
    return limit > 0 ? limit : machineThreads();
}

void Parallel::run(int tasks, const std::function<void(int)> &task)
{
    if (tasks <= 0)
        return;
    Job job{&task, tasks, std::min(tasks, threads()) - 1, {}, {}, {}};
    if (job.seats == 0 || !pool().run(job))
        job.work();
    if (job.error)
        std::rethrow_exception(job.error);
}

Parallel::Split Parallel::split(qint64 count, qint64 minRange)
{
    if (count <= 0)
        return {};
    const qint64 forced = g_minRange;
    const qint64 size = std::max<qint64>(1, forced > 0 ? forced : minRange);
    const int most = threads() == 1 ? 1 : 4 * threads();
    return {count, int(std::clamp<qint64>((count + size - 1) / size, 1, most))};
}

void Parallel::forRanges(qint64 count, qint64 minRange,
                         const std::function<void(qint64, qint64)> &work)
{
    const Split s = split(count, minRange);
    run(s.ranges, [&](int i) { work(s.begin(i), s.end(i)); });
}

Parallel::Override::Override(int threads, qint64 minRange)
{
    g_threadLimit = std::max(1, threads);
    g_minRange = minRange;
}

Parallel::Override::~Override()
{
    g_threadLimit = 0;
    g_minRange = 0;
}

} // namespace engine
