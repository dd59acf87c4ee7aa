#include "backup/Archive.h"

#include "backup/BlockDeflate.h"
#include "backup/LittleEndian.h"
#include "engine/dbf/Cp1250.h"
#include "files/Files.h"
#include "files/NewFile.h"
#include "files/Temporary.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

// A file is cut into blocks (BlockDeflate.h) that the workers compress in archive order; the
// calling thread appends them in that order. Blocks are cut at fixed offsets of the file, so
// the bytes do not depend on the number of threads. Workers stay a few blocks ahead of the
// appending thread, which bounds the memory whatever the size of the files.
namespace backup {
namespace {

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

[[noreturn]] void changed(const QString &path)
{
    fail(QStringLiteral("The file %1 changed while it was being saved").arg(path));
}

qint64 blockCount(const Entry &entry)
{
    return (entry.size + kDeflateBlock - 1) / kDeflateBlock;
}

// One block of one file, in archive order.
struct Task
{
    std::size_t entry = 0;
    qint64 block = 0;
};

struct Slot
{
    // Set by a worker under the pipeline's lock.
    bool done = false;
    DeflatedBlock deflated;
    QString error;
};

// Reads the block with the window before it; the last block also proves the file ends there.
DeflatedBlock compress(const Entry &entry, qint64 block)
{
    QFile in(entry.path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file %1: %2").arg(entry.path, in.errorString()));
    const qint64 start = block * kDeflateBlock;
    const qint64 from = std::max<qint64>(0, start - kDeflateWindow);
    const qint64 length = std::min<qint64>(kDeflateBlock, entry.size - start);
    const bool last = start + length == entry.size;
    QByteArray bytes(start + length - from + (last ? 1 : 0), Qt::Uninitialized);
    if (!in.seek(from))
        changed(entry.path);
    const qint64 got = in.read(bytes.data(), bytes.size());
    if (got != start + length - from)
        changed(entry.path);
    const QByteArrayView view(bytes.constData(), got);
    return deflateBlock(view.first(start - from), view.sliced(start - from), last, entry.path);
}

class Pipeline
{
public:
    Pipeline(const std::vector<Entry> &entries, int threads) : m_entries(entries)
    {
        for (std::size_t e = 0; e < entries.size(); ++e) {
            for (qint64 b = 0; b < blockCount(entries[e]); ++b)
                m_tasks.push_back({e, b});
        }
        m_slots.resize(m_tasks.size());
        m_ahead = static_cast<std::size_t>(threads) * 2;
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

    // The next block in archive order, once compressed; the progress hooks pump meanwhile.
    // Throws the block's error.
    DeflatedBlock take(const core::Progress &progress)
    {
        std::unique_lock lock(m_mutex);
        Slot &slot = m_slots[m_taken];
        while (!m_changed.wait_for(lock, std::chrono::milliseconds(100),
                                   [&] { return slot.done; })) {
            lock.unlock();
            progress.doPump();
            lock.lock();
        }
        if (!slot.error.isEmpty())
            fail(slot.error);
        DeflatedBlock out = std::move(slot.deflated);
        ++m_taken;
        lock.unlock();
        m_changed.notify_all();
        return out;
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
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] {
                return m_cancel || m_next >= m_tasks.size() || m_next < m_taken + m_ahead;
            });
            if (m_cancel || m_next >= m_tasks.size())
                return;
            const std::size_t index = m_next++;
            lock.unlock();
            const Task task = m_tasks[index];
            DeflatedBlock deflated;
            QString error;
            try {
                deflated = compress(m_entries[task.entry], task.block);
            } catch (const std::exception &e) {
                error = QString::fromStdString(e.what());
            }
            lock.lock();
            m_slots[index].deflated = std::move(deflated);
            m_slots[index].error = error;
            m_slots[index].done = true;
            m_changed.notify_all();
        }
    }

    const std::vector<Entry> &m_entries;
    std::vector<Task> m_tasks;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_ahead = 0;
    std::size_t m_next = 0;
    std::size_t m_taken = 0;
    bool m_cancel = false;
};

} // namespace

void RefuseOversizedFiles(const QStringList &files)
{
    for (const QString &path : files) {
        if (QFileInfo(path).size() > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("The file %1 is 2 GiB or larger; an archive holds only smaller files")
                     .arg(path));
    }
}

void CompressFiles(const QStringList &files, const QString &target, const core::Progress &progress,
                   int threads)
{
    RefuseOversizedFiles(files);
    std::vector<Entry> entries;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            fail(QStringLiteral("Cannot read the file %1").arg(path));
        if (info.size() == 0)
            continue;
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
    Pipeline pipeline(entries, threads);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        progress.doSetPosition(static_cast<int>(e));
        progress.doPump();
        const Entry &entry = entries[e];
        out.write(le32(static_cast<qint32>(entry.name.size())) + entry.name + le32(entry.size) +
                  zlibHeader());
        quint32 adler = 0;
        const qint64 blocks = blockCount(entry);
        for (qint64 b = 0; b < blocks; ++b) {
            const DeflatedBlock block = pipeline.take(progress);
            const qint64 length = std::min(kDeflateBlock, entry.size - b * kDeflateBlock);
            adler = b == 0 ? block.adler : combineAdler(adler, block.adler, length);
            out.write(block.bytes);
        }
        out.write(zlibTrailer(adler));
    }
    out.commit();
}

} // namespace backup
