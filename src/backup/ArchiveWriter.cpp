#include "backup/Archive.h"

#include "backup/LittleEndian.h"
#include "engine/dbf/Cp1250.h"
#include "files/Files.h"
#include "files/NewFile.h"
#include "files/Temporary.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

// Each file is one deflate run at level 9 over the whole file, so its stream has exactly the
// bytes of a one-shot level-9 compression, whatever the number of threads. Only whole files
// are spread over threads, the largest first so that the longest run starts at once. A file is
// read in chunks; its stream is kept in memory while a budget shared by all files allows, in
// an unnamed scratch file beyond it. The calling thread appends the entries in name order.
namespace backup {
namespace {

constexpr qint64 kChunk = 128 * 1024;
// Compressed bytes that may wait in memory for their turn, over all files.
constexpr qint64 kMemoryBudget = 8 * 1024 * 1024;

struct Entry
{
    QString path;
    QByteArray name;
    qint32 size = 0;
};

[[noreturn]] void fail(const QString &text)
{
    throw ArchiveError(text);
}

QByteArray storedName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray bytes = cp1250::encode(name);
    // encode writes '?' for what the code page lacks; such a name would come back changed.
    if (bytes.count('?') != name.count(QLatin1Char('?')))
        fail(QStringLiteral("The file name %1 cannot be stored in the archive").arg(path));
    return bytes;
}

// The compressed stream of one file: written by one worker, then read once by the appending
// thread. The scratch file has no name (std::tmpfile), so nothing of it outlives the process.
class Spool
{
public:
    explicit Spool(std::atomic<qint64> &held) : m_held(held) {}
    Spool(const Spool &) = delete;
    Spool &operator=(const Spool &) = delete;
    ~Spool()
    {
        release();
        if (m_file)
            std::fclose(m_file);
    }

    void append(const char *bytes, qint64 size)
    {
        if (!m_file) {
            if (m_held.fetch_add(size) + size <= kMemoryBudget) {
                m_memory.append(bytes, size);
                return;
            }
            m_held.fetch_sub(size);
            m_file = std::tmpfile();
            if (!m_file)
                fail(QStringLiteral("Cannot create a scratch file for the archive"));
            put(m_memory.constData(), m_memory.size());
            release();
        }
        put(bytes, size);
    }

    void copyTo(files::NewFile &out)
    {
        out.write(m_memory);
        release();
        if (!m_file)
            return;
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            fail(QStringLiteral("Cannot read back the scratch file of the archive"));
        QByteArray buffer(kChunk, Qt::Uninitialized);
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, kChunk, m_file)) > 0)
            out.write(buffer.constData(), static_cast<qint64>(got));
        if (std::ferror(m_file))
            fail(QStringLiteral("Cannot read back the scratch file of the archive"));
    }

private:
    void put(const char *bytes, qint64 size)
    {
        if (size > 0 && std::fwrite(bytes, 1, static_cast<std::size_t>(size), m_file) !=
                            static_cast<std::size_t>(size))
            fail(QStringLiteral("Cannot write a scratch file for the archive"));
    }

    void release()
    {
        m_held.fetch_sub(m_memory.size());
        m_memory = QByteArray();
    }

    std::atomic<qint64> &m_held;
    QByteArray m_memory;
    std::FILE *m_file = nullptr;
};

// Compresses the file into spool; returns early, leaving it incomplete, once cancel is set.
void deflateFile(const Entry &entry, Spool &spool, const std::atomic<bool> &cancel)
{
    QFile in(entry.path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file %1: %2").arg(entry.path, in.errorString()));
    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
        fail(QStringLiteral("Out of memory while compressing %1").arg(entry.path));
    struct End
    {
        z_stream &zs;
        ~End() { deflateEnd(&zs); }
    } end{zs};

    QByteArray input(kChunk, Qt::Uninitialized);
    QByteArray output(kChunk, Qt::Uninitialized);
    qint64 remaining = entry.size;
    int flush = Z_NO_FLUSH;
    int status = Z_OK;
    while (flush != Z_FINISH) {
        if (cancel)
            return;
        const qint64 length = std::min(remaining, kChunk);
        if (in.read(input.data(), length) != length)
            fail(QStringLiteral("The file %1 changed while it was being saved").arg(entry.path));
        remaining -= length;
        if (remaining == 0) {
            char probe;
            if (in.read(&probe, 1) != 0)
                fail(
                    QStringLiteral("The file %1 changed while it was being saved").arg(entry.path));
            flush = Z_FINISH;
        }
        zs.next_in = reinterpret_cast<Bytef *>(input.data());
        zs.avail_in = static_cast<uInt>(length);
        do {
            zs.next_out = reinterpret_cast<Bytef *>(output.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            status = deflate(&zs, flush);
            if (status == Z_STREAM_ERROR)
                fail(QStringLiteral("Cannot compress the file %1").arg(entry.path));
            spool.append(output.constData(), kChunk - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    if (status != Z_STREAM_END)
        fail(QStringLiteral("Cannot compress the file %1").arg(entry.path));
}

struct Job
{
    explicit Job(std::atomic<qint64> &held) : spool(held) {}
    Spool spool;
    // Set by a worker under the pipeline's lock.
    bool done = false;
    QString error;
};

// Workers take whole files, largest first; the calling thread takes them back in name order.
class Pipeline
{
public:
    Pipeline(const std::vector<Entry> &entries, int threads) : m_entries(entries)
    {
        m_jobs.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_jobs.push_back(std::make_unique<Job>(m_held));
        m_order.resize(entries.size());
        std::iota(m_order.begin(), m_order.end(), std::size_t(0));
        std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
            return entries[a].size > entries[b].size;
        });
        try {
            for (int i = 0; i < threads; ++i)
                m_workers.emplace_back([this] { work(); });
        } catch (...) {
            stop();
            throw;
        }
    }

    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;
    ~Pipeline() { stop(); }

    // Waits for the file at index, letting the progress hooks pump meanwhile; throws its
    // error. The workers do not touch the job again.
    Job &take(std::size_t index, const core::Progress &progress)
    {
        Job &job = *m_jobs[index];
        std::unique_lock lock(m_mutex);
        while (
            !m_changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return job.done; })) {
            lock.unlock();
            progress.doPump();
            lock.lock();
        }
        if (!job.error.isEmpty())
            fail(job.error);
        return job;
    }

private:
    void stop()
    {
        m_cancel = true;
        for (std::thread &worker : m_workers)
            worker.join();
    }

    void work()
    {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard lock(m_mutex);
                if (m_cancel || m_next >= m_order.size())
                    return;
                index = m_order[m_next++];
            }
            Job &job = *m_jobs[index];
            QString error;
            try {
                deflateFile(m_entries[index], job.spool, m_cancel);
            } catch (const std::exception &e) {
                error = QString::fromStdString(e.what());
            }
            {
                std::lock_guard lock(m_mutex);
                job.error = error;
                job.done = true;
            }
            m_changed.notify_all();
        }
    }

    const std::vector<Entry> &m_entries;
    std::atomic<qint64> m_held{0};
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<std::size_t> m_order;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::atomic<bool> m_cancel{false};
};

} // namespace

void CompressFiles(const QStringList &files, const QString &target, const core::Progress &progress,
                   int threads)
{
    std::vector<Entry> entries;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            fail(QStringLiteral("Cannot read the file %1").arg(path));
        if (info.size() == 0)
            continue;
        if (info.size() > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("The file %1 is too large for the archive").arg(path));
        entries.push_back({path, storedName(path), static_cast<qint32>(info.size())});
    }
    if (entries.empty())
        fail(QStringLiteral("There is nothing to save into %1").arg(target));

    // An archive holds the personal codes of the whole database: its user's alone.
    files::removeStaleTemporaries(files::folderOf(target));
    files::NewFile out(target, files::Permissions::Private);

    const int count = static_cast<int>(entries.size());
    progress.doSetMaximum(count);
    out.write(le32(count));
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Pipeline pipeline(entries, std::min(threads, count));
    for (std::size_t e = 0; e < entries.size(); ++e) {
        progress.doSetPosition(static_cast<int>(e));
        progress.doPump();
        const Entry &entry = entries[e];
        out.write(le32(static_cast<qint32>(entry.name.size())) + entry.name + le32(entry.size));
        pipeline.take(e, progress).spool.copyTo(out);
    }
    out.commit();
}

} // namespace backup
