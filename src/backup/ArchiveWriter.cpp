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
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

// Each file is one zlib stream, but a large file is compressed in pieces on several threads:
// every piece is a raw deflate run at level 9 primed with the 32 KiB before it, ended by a
// sync flush (the last one by the final block), so the pieces laid end to end form one valid
// stream and the window still reaches back across their borders. The header and the Adler-32
// of the whole file are added by the appending thread. A file of one piece gives exactly the
// bytes of a one-shot compress2. The bytes depend on the piece size only, never on the number
// of threads.
namespace backup {
namespace {

constexpr qint64 kPieceSize = 1024 * 1024;
constexpr qint64 kWindow = 32 * 1024;
// Pieces that may be finished ahead of the one being appended, per thread; this bounds memory.
constexpr std::size_t kAheadPerThread = 2;

struct Entry
{
    QString path;
    QByteArray name;
    qint32 size = 0;
};

struct Piece
{
    std::size_t entry = 0;
    qint64 offset = 0;
    qint64 length = 0;
    bool last = false;
    // Filled by a worker.
    bool done = false;
    QByteArray deflated;
    uLong adler = 0;
    QString error;
};

[[noreturn]] void fail(const QString &text)
{
    throw ArchiveError(text.toStdString());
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

void deflatePiece(const Entry &entry, Piece &piece)
{
    QFile in(entry.path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file %1: %2").arg(entry.path, in.errorString()));
    const qint64 primed = std::min(piece.offset, kWindow);
    QByteArray input(primed + piece.length, Qt::Uninitialized);
    if (!in.seek(piece.offset - primed) || in.read(input.data(), input.size()) != input.size())
        fail(QStringLiteral("The file %1 changed while it was being saved").arg(entry.path));
    char probe;
    if (piece.last && in.read(&probe, 1) != 0)
        fail(QStringLiteral("The file %1 changed while it was being saved").arg(entry.path));

    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        fail(QStringLiteral("Out of memory while compressing %1").arg(entry.path));
    struct End
    {
        z_stream &zs;
        ~End() { deflateEnd(&zs); }
    } end{zs};
    auto *bytes = reinterpret_cast<Bytef *>(input.data());
    if (primed > 0)
        deflateSetDictionary(&zs, bytes, static_cast<uInt>(primed));
    piece.deflated.resize(
        static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(piece.length)) + 16));
    zs.next_in = bytes + primed;
    zs.avail_in = static_cast<uInt>(piece.length);
    zs.next_out = reinterpret_cast<Bytef *>(piece.deflated.data());
    zs.avail_out = static_cast<uInt>(piece.deflated.size());
    const int status = deflate(&zs, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
    if (status != (piece.last ? Z_STREAM_END : Z_OK) || zs.avail_in != 0)
        fail(QStringLiteral("Cannot compress the file %1").arg(entry.path));
    piece.deflated.resize(static_cast<qsizetype>(zs.total_out));
    piece.adler = adler32(adler32(0, nullptr, 0), bytes + primed, static_cast<uInt>(piece.length));
}

// Workers take pieces in order, never more than a fixed number ahead of the piece the
// calling thread is appending, which therefore is always being worked on or done.
class Pipeline
{
public:
    Pipeline(const std::vector<Entry> &entries, std::vector<Piece> &pieces, int threads)
        : m_entries(entries), m_pieces(pieces),
          m_ahead(kAheadPerThread * static_cast<std::size_t>(threads))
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

    // Waits for piece index, letting the progress hooks pump meanwhile; throws its error.
    // The piece's output may be taken; it is not touched by the workers again.
    Piece &take(std::size_t index, const Progress &progress)
    {
        std::unique_lock lock(m_mutex);
        m_head = index;
        m_changed.notify_all();
        Piece &piece = m_pieces[index];
        while (
            !m_changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return piece.done; })) {
            lock.unlock();
            progress.doPump();
            lock.lock();
        }
        if (!piece.error.isEmpty())
            fail(piece.error);
        return piece;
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
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return m_cancel || m_next >= m_pieces.size() || m_next < m_head + m_ahead;
                });
                if (m_cancel || m_next >= m_pieces.size())
                    return;
                index = m_next++;
            }
            Piece &piece = m_pieces[index];
            QString error;
            try {
                deflatePiece(m_entries[piece.entry], piece);
            } catch (const ArchiveError &e) {
                error = QString::fromStdString(e.what());
            }
            {
                std::lock_guard lock(m_mutex);
                piece.error = error;
                piece.done = true;
            }
            m_changed.notify_all();
        }
    }

    const std::vector<Entry> &m_entries;
    std::vector<Piece> &m_pieces;
    const std::size_t m_ahead;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::size_t m_head = 0;
    bool m_cancel = false;
};

void writeAll(QSaveFile &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        fail(QStringLiteral("Cannot write the archive %1: %2")
                 .arg(out.fileName(), out.errorString()));
}

QByteArray be32(uLong value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    return QByteArray(bytes, 4);
}

} // namespace

void CompressFiles(const QStringList &files, const QString &target, const Progress &progress,
                   int threads)
{
    detail::compressFiles(files, target, progress, threads, kPieceSize);
}

void detail::compressFiles(const QStringList &files, const QString &target,
                           const Progress &progress, int threads, qint64 pieceSize)
{
    std::vector<Entry> entries;
    std::vector<Piece> pieces;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            fail(QStringLiteral("Cannot read the file %1").arg(path));
        if (info.size() == 0)
            continue;
        if (info.size() > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("The file %1 is too large for the archive").arg(path));
        const qint64 size = info.size();
        for (qint64 offset = 0; offset < size; offset += pieceSize) {
            Piece piece;
            piece.entry = entries.size();
            piece.offset = offset;
            piece.length = std::min(pieceSize, size - offset);
            piece.last = offset + piece.length == size;
            pieces.push_back(std::move(piece));
        }
        entries.push_back({path, storedName(path), static_cast<qint32>(size)});
    }
    if (entries.empty())
        fail(QStringLiteral("There is nothing to save into %1").arg(target));

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot write the archive %1: %2").arg(target, out.errorString()));

    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Pipeline pipeline(
        entries, pieces,
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), pieces.size())));

    const int count = static_cast<int>(entries.size());
    progress.doSetMaximum(count);
    writeAll(out, le32(count));
    uLong adler = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t e = pieces[i].entry;
        if (pieces[i].offset == 0) {
            progress.doSetPosition(static_cast<int>(e));
            progress.doPump();
            const Entry &entry = entries[e];
            // 0x78 0xDA: deflate, 32 KiB window, level 9.
            writeAll(out, le32(static_cast<qint32>(entry.name.size())) + entry.name +
                              le32(entry.size) + QByteArrayLiteral("\x78\xDA"));
            adler = adler32(0, nullptr, 0);
        }
        Piece &piece = pipeline.take(i, progress);
        writeAll(out, piece.deflated);
        piece.deflated = QByteArray();
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.length));
        if (piece.last)
            writeAll(out, be32(adler));
    }
    if (!out.commit())
        fail(QStringLiteral("Cannot write the archive %1: %2").arg(target, out.errorString()));
}

} // namespace backup
