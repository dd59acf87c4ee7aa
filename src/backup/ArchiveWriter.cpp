#include "backup/ArchiveWriter.h"

#include "backup/LittleEndian.h"
#include "engine/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace backup {
namespace {

constexpr qint64 kChunk = 256 * 1024;
// Compressed bytes that threads ahead of the writer may hold; the file being appended
// streams straight through and is never held back by this limit.
constexpr qint64 kBufferBudget = 64 * 1024 * 1024;

struct Entry
{
    QString path;
    QByteArray name;
    qint32 size = 0;
    std::deque<QByteArray> chunks;
    bool done = false;
    QString error;
};

QByteArray storedName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray bytes = cp1250::encode(name);
    // encode writes '?' for what the code page lacks; such a name would come back changed.
    if (bytes.count('?') != name.count(QLatin1Char('?')))
        throw ArchiveError(QStringLiteral("The file name %1 cannot be stored in the archive")
                               .arg(path)
                               .toStdString());
    return bytes;
}

// Compresses the entries on worker threads, in list order, while the calling thread appends
// the finished streams in the same order. Each file is one deflate run of its own, so the
// bytes do not depend on the number of threads.
class Pipeline
{
public:
    Pipeline(std::vector<Entry> &entries, int threads, qint64 budget)
        : m_entries(entries), m_budget(budget)
    {
        try {
            for (int i = 0; i < threads; ++i)
                m_workers.emplace_back([this] { work(); });
        } catch (...) {
            stop();
            throw;
        }
    }

    ~Pipeline() { stop(); }

    // Appends entry `index` to out; throws the entry's error.
    void append(std::size_t index, QSaveFile &out, const Progress &progress)
    {
        Entry &entry = m_entries[index];
        {
            std::lock_guard lock(m_mutex);
            m_head = index;
        }
        m_changed.notify_all();
        for (;;) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::milliseconds(100),
                                    [&] { return !entry.chunks.empty() || entry.done; })) {
                lock.unlock();
                progress.doPump();
                continue;
            }
            if (!entry.error.isEmpty())
                throw ArchiveError(entry.error.toStdString());
            if (entry.chunks.empty())
                return;
            const QByteArray chunk = std::move(entry.chunks.front());
            entry.chunks.pop_front();
            m_buffered -= chunk.size();
            lock.unlock();
            m_changed.notify_all();
            if (out.write(chunk) != chunk.size())
                throw ArchiveError(QStringLiteral("Cannot write the archive %1: %2")
                                       .arg(out.fileName(), out.errorString())
                                       .toStdString());
        }
    }

private:
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_cancel = true;
        }
        m_changed.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
    }

    void work()
    {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard lock(m_mutex);
                if (m_cancel || m_next >= m_entries.size())
                    return;
                index = m_next++;
            }
            QString error;
            try {
                compress(index);
            } catch (const ArchiveError &e) {
                error = QString::fromStdString(e.what());
            }
            {
                std::lock_guard lock(m_mutex);
                m_entries[index].done = true;
                m_entries[index].error = error;
            }
            m_changed.notify_all();
        }
    }

    // Returns false when the save was cancelled.
    bool push(std::size_t index, QByteArray chunk)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_cancel || index == m_head || m_buffered < m_budget; });
        if (m_cancel)
            return false;
        m_buffered += chunk.size();
        m_entries[index].chunks.push_back(std::move(chunk));
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

    void compress(std::size_t index)
    {
        const Entry &entry = m_entries[index];
        QFile in(entry.path);
        if (!in.open(QIODevice::ReadOnly))
            throw ArchiveError(QStringLiteral("Cannot read the file %1: %2")
                                   .arg(entry.path, in.errorString())
                                   .toStdString());
        z_stream zs{};
        if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
            throw ArchiveError("Out of memory while compressing");
        struct End
        {
            z_stream &zs;
            ~End() { deflateEnd(&zs); }
        } end{zs};

        QByteArray input(kChunk, Qt::Uninitialized);
        QByteArray output(kChunk, Qt::Uninitialized);
        qint64 total = 0;
        int flush = Z_NO_FLUSH;
        while (flush != Z_FINISH) {
            const qint64 got = in.read(input.data(), kChunk);
            if (got < 0)
                throw ArchiveError(QStringLiteral("Cannot read the file %1: %2")
                                       .arg(entry.path, in.errorString())
                                       .toStdString());
            total += got;
            if (total > entry.size)
                break;
            flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
            zs.next_in = reinterpret_cast<Bytef *>(input.data());
            zs.avail_in = static_cast<uInt>(got);
            do {
                zs.next_out = reinterpret_cast<Bytef *>(output.data());
                zs.avail_out = static_cast<uInt>(kChunk);
                deflate(&zs, flush);
                const qint64 produced = kChunk - zs.avail_out;
                if (produced > 0 && !push(index, QByteArray(output.constData(), produced)))
                    return;
            } while (zs.avail_out == 0);
        }
        if (total != entry.size)
            throw ArchiveError(QStringLiteral("The file %1 changed while it was being saved")
                                   .arg(entry.path)
                                   .toStdString());
    }

    std::vector<Entry> &m_entries;
    const qint64 m_budget;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::size_t m_head = 0;
    qint64 m_buffered = 0;
    bool m_cancel = false;
};

void writeAll(QSaveFile &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw ArchiveError(QStringLiteral("Cannot write the archive %1: %2")
                               .arg(out.fileName(), out.errorString())
                               .toStdString());
}

} // namespace

void CompressFiles(const QStringList &files, const QString &target, const Progress &progress,
                   int threads)
{
    detail::compressFiles(files, target, progress, threads, kBufferBudget);
}

void detail::compressFiles(const QStringList &files, const QString &target,
                           const Progress &progress, int threads, qint64 bufferBudget)
{
    std::vector<Entry> entries;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            throw ArchiveError(QStringLiteral("Cannot read the file %1").arg(path).toStdString());
        if (info.size() == 0)
            continue;
        if (info.size() > std::numeric_limits<qint32>::max())
            throw ArchiveError(
                QStringLiteral("The file %1 is too large for the archive").arg(path).toStdString());
        entries.push_back(
            {path, storedName(path), static_cast<qint32>(info.size()), {}, false, {}});
    }
    if (entries.empty())
        throw ArchiveError(
            QStringLiteral("There is nothing to save into %1").arg(target).toStdString());

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw ArchiveError(QStringLiteral("Cannot write the archive %1: %2")
                               .arg(target, out.errorString())
                               .toStdString());

    const int count = static_cast<int>(entries.size());
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Pipeline pipeline(entries, std::min(threads, count), bufferBudget);

    progress.doSetMaximum(count);
    writeAll(out, le32(count));
    for (int i = 0; i < count; ++i) {
        progress.doSetPosition(i);
        progress.doPump();
        const Entry &entry = entries[static_cast<std::size_t>(i)];
        writeAll(out, le32(static_cast<qint32>(entry.name.size())) + entry.name + le32(entry.size));
        pipeline.append(static_cast<std::size_t>(i), out, progress);
    }
    if (!out.commit())
        throw ArchiveError(QStringLiteral("Cannot write the archive %1: %2")
                               .arg(target, out.errorString())
                               .toStdString());
}

} // namespace backup
