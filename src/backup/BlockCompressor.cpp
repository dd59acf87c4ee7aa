#include "backup/BlockCompressor.h"

#include "backup/Archive.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace backup {
namespace {

// Compressed blocks waiting for take(). While a save's writer waits for the first table's
// header, the workers go on with the rest of the copy, up to this much.
constexpr qint64 kWaitingBytes = 32 * 1024 * 1024;

[[noreturn]] void fail(const QString &text)
{
    throw ArchiveError(text);
}

[[noreturn]] void changed(const QString &path)
{
    fail(QStringLiteral("The file %1 changed while it was being saved").arg(path));
}

// Reads the block with the window before it; the last block also proves the file ends there.
DeflatedBlock compress(const QString &path, qint64 start, qint64 length, bool last)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file %1: %2").arg(path, in.errorString()));
    // The bytes before the block serve as its compression window; the first block has none.
    const qint64 from = std::max<qint64>(0, start - kDeflateWindow);
    // The last block asks for one byte too many: if 100 bytes are expected from the start of the
    // file, 101 are requested and exactly 100 must arrive, so a file that grew is noticed.
    QByteArray bytes(start + length - from + (last ? 1 : 0), Qt::Uninitialized);
    if (!in.seek(from))
        changed(path);
    const qint64 got = in.read(bytes.data(), bytes.size());
    if (got != start + length - from)
        changed(path);
    const QByteArrayView view(bytes.constData(), got);
    return deflateBlock(view.first(start - from), view.sliced(start - from), last, path);
}

} // namespace

BlockCompressor::BlockCompressor(int threads)
{
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A throwing constructor gets no destructor call, and destroying a thread that was not joined
    // would end the process, so the workers already started are stopped here.
    try {
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (...) {
        stop();
        throw;
    }
}

BlockCompressor::~BlockCompressor()
{
    stop();
}

int BlockCompressor::add(const QString &path, bool holdFirstBlock)
{
    std::lock_guard lock(m_mutex);
    m_files.push_back({path, holdFirstBlock});
    // The number is the index in m_files, so the order of adding becomes the order of the keys.
    const int number = static_cast<int>(m_files.size()) - 1;
    m_numbers.insert(path, number);
    return number;
}

void BlockCompressor::grew(int file, qint64 written)
{
    {
        std::lock_guard lock(m_mutex);
        m_files[file].written = written;
        queueReady(file);
    }
    // Everyone is woken because take and the workers wait on the same condition variable; waking
    // one could pick a thread that has nothing to do.
    m_changed.notify_all();
}

void BlockCompressor::ended(int file, qint64 size)
{
    {
        std::lock_guard lock(m_mutex);
        m_files[file].written = size;
        m_files[file].size = size;
        queueReady(file);
    }
    m_changed.notify_all();
}

void BlockCompressor::releaseFirstBlocks()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        for (int file = 0; file < static_cast<int>(m_files.size()); ++file) {
            const Key first{file, 0};
            // A positive queued means queueReady has already passed over the held block and will
            // not return to it. Files that have not got so far need nothing here: queueReady sees
            // m_released.
            if (m_files[file].holdFirst && m_files[file].queued > 0 && first >= m_wanted)
                m_queue.insert(first);
        }
    }
    m_changed.notify_all();
}

int BlockCompressor::number(const QString &path, qint64 size) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_numbers.constFind(path);
    // A file that has not ended still has size -1, so it does not match a real size.
    if (found == m_numbers.cend() || m_files[*found].size != size)
        changed(path);
    return *found;
}

DeflatedBlock BlockCompressor::take(int file, qint64 block, const core::Progress &progress)
{
    const Key key{file, block};
    std::unique_lock lock(m_mutex);
    if (key < m_wanted)
        changed(m_files[file].path); // out of archive order: its block may be gone
    if (m_files[file].size < 0 || (block == 0 && m_files[file].holdFirst && !m_released))
        throw std::logic_error("a block taken before its bytes are final");
    // Set before waiting, since it lets a worker start this block even when the finished ones fill
    // the memory limit.
    m_wanted = key;
    dropBefore(key);
    m_changed.notify_all();
    // Wakes at least about every 100 ms to pump the progress hooks, with the mutex released so
    // that the workers go on meanwhile.
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(100),
                               [&] { return m_done.count(key) != 0; })) {
        lock.unlock();
        progress.doPump();
        lock.lock();
    }
    const auto done = m_done.find(key);
    Result result = std::move(done->second);
    m_doneBytes -= result.deflated.bytes.size();
    m_done.erase(done);
    lock.unlock();
    // The bytes just removed may bring the total under the limit that workers are waiting on.
    m_changed.notify_all();
    if (!result.error.isEmpty())
        fail(result.error);
    return std::move(result.deflated);
}

void BlockCompressor::queueReady(int file)
{
    // With exactly one block's worth written nothing is ready; one byte more makes block 0 ready,
    // and so does ended at that size.
    File &f = m_files[file];
    // A block that ends where the bytes written so far end may be the last one, which
    // finishes the stream; it waits until more is written or the file ended.
    const qint64 ready = f.size >= 0 ? (f.size + kDeflateBlock - 1) / kDeflateBlock
                                     : std::max<qint64>(0, (f.written - 1) / kDeflateBlock);
    for (qint64 block = f.queued; block < ready; ++block) {
        const Key key{file, block};
        if ((block == 0 && f.holdFirst && !m_released) || key < m_wanted)
            continue;
        m_queue.insert(key);
    }
    // Counts skipped blocks too, so a later call does not look at them again; releaseFirstBlocks
    // relies on this for held ones.
    f.queued = std::max(f.queued, ready);
}

void BlockCompressor::dropBefore(const Key &key)
{
    m_queue.erase(m_queue.begin(), m_queue.lower_bound(key));
    const auto end = m_done.lower_bound(key);
    for (auto it = m_done.begin(); it != end; ++it)
        m_doneBytes -= it->second.deflated.bytes.size();
    m_done.erase(m_done.begin(), end);
}

void BlockCompressor::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Past the memory limit only the block take() waits for goes on, so it never waits
        // on blocks that come after it.
        m_changed.wait(lock, [&] {
            return m_cancel || (!m_queue.empty() &&
                                (m_doneBytes < kWaitingBytes || *m_queue.begin() == m_wanted));
        });
        if (m_cancel)
            return;
        const Key key = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        const File &f = m_files[key.first];
        const QString path = f.path;
        const qint64 start = key.second * kDeflateBlock;
        const qint64 length = f.size >= 0 ? std::min(kDeflateBlock, f.size - start) : kDeflateBlock;
        const bool last = f.size >= 0 && start + length == f.size;
        lock.unlock();
        Result result;
        try {
            result.deflated = compress(path, start, length, last);
        } catch (const std::exception &e) {
            result.error = QString::fromStdString(e.what());
        }
        lock.lock();
        if (key >= m_wanted) {
            m_doneBytes += result.deflated.bytes.size();
            m_done.emplace(key, std::move(result));
        }
        m_changed.notify_all();
    }
}

void BlockCompressor::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up. Blocks still queued are abandoned, while one being compressed
        // is finished before its thread is joined.
        m_cancel = true;
    }
    m_changed.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
}

} // namespace backup
