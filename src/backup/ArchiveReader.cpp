#include "backup/Archive.h"

#include "backup/ArchiveNames.h"
#include "backup/LittleEndian.h"
#include "engine/dbf/Cp1250.h"
#include "files/File.h"
#include "files/NewFile.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <fcntl.h>

namespace backup {
namespace {

constexpr qint64 kChunk = 256 * 1024;

// Buffered reading of the archive; inflate consumes straight from the buffer, so what
// follows a stream's end stays available for the next entry.
class Source
{
public:
    explicit Source(QFile &file) : m_file(file), m_buffer(kChunk, Qt::Uninitialized) {}

    // Bytes not yet consumed, buffered or still in the file.
    qint64 remaining() const { return m_length - m_pos + (m_file.size() - m_file.pos()); }

    bool read(char *to, qint64 count)
    {
        while (count > 0) {
            if (m_pos == m_length && !fill())
                return false;
            const qint64 take = std::min(count, m_length - m_pos);
            std::copy_n(m_buffer.constData() + m_pos, take, to);
            m_pos += take;
            to += take;
            count -= take;
        }
        return true;
    }

    bool readInt(qint32 *value)
    {
        char bytes[4];
        if (!read(bytes, 4))
            return false;
        *value = fromLe32(bytes);
        return true;
    }

    // The unconsumed part of the buffer, refilled when empty; empty at the end of the file.
    std::pair<const char *, qint64> available()
    {
        if (m_pos == m_length)
            fill();
        return {m_buffer.constData() + m_pos, m_length - m_pos};
    }

    void consume(qint64 count) { m_pos += count; }

private:
    bool fill()
    {
        const qint64 got = m_file.read(m_buffer.data(), kChunk);
        m_pos = 0;
        m_length = std::max<qint64>(got, 0);
        return m_length > 0;
    }

    QFile &m_file;
    QByteArray m_buffer;
    qint64 m_pos = 0;
    qint64 m_length = 0;
};

// Inflates one stream of exactly `size` bytes into out. False when the stream is damaged,
// truncated, or holds fewer or more bytes than its size.
bool inflateEntry(Source &source, qint32 size, files::NewFile &out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    struct End
    {
        z_stream &zs;
        ~End() { inflateEnd(&zs); }
    } end{zs};

    QByteArray output(kChunk, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const auto [data, length] = source.available();
        if (length == 0)
            return false;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        zs.avail_in = static_cast<uInt>(length);
        int status = Z_OK;
        // With the input drained but the output full, inflate again: output may be pending.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(output.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            status = inflate(&zs, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return false;
            const qint64 produced = kChunk - zs.avail_out;
            if (written + produced > size)
                return false;
            out.write(output.constData(), produced);
            written += produced;
        } while (status == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
        source.consume(length - zs.avail_in);
        if (status == Z_STREAM_END)
            return written == size;
    }
}

} // namespace

bool DecompressFiles(const QString &archive, const QString &folder, const core::Progress &progress,
                     QString *problem)
{
    const auto damaged = [&](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    // A FIFO or a device in the archive's place is no archive; opening it must not block.
    files::File raw;
    try {
        raw = files::File::openRegular(archive, O_RDONLY);
    } catch (const ArchiveError &) {
        return false;
    }
    QFile file;
    if (!raw.isOpen() || !file.open(raw.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    Source source(file);
    qint32 count = 0;
    if (!source.readInt(&count) || count <= 0)
        return false;
    if (count > kMaxEntries)
        return damaged(QStringLiteral("Salvarea are %1 fisiere; o salvare are cel mult %2.")
                           .arg(count)
                           .arg(kMaxEntries));
    progress.doSetMaximum(count);
    ArchiveNameSet names;
    for (qint32 i = 1; i <= count; ++i) {
        progress.doSetPosition(i);
        progress.doPump();
        qint32 nameLength = 0;
        if (!source.readInt(&nameLength) || nameLength <= 0 || nameLength > source.remaining() ||
            nameLength > kMaxNameBytes)
            return false;
        QByteArray bytes(nameLength, Qt::Uninitialized);
        qint32 size = 0;
        if (!source.read(bytes.data(), nameLength) || !source.readInt(&size) || size < 0)
            return false;
        const QString name = cp1250::decode(bytes);
        if (const QString wrong = nameProblem(name); !wrong.isEmpty())
            return damaged(QStringLiteral("Salvarea contine fisierul ") + name +
                           QStringLiteral(", al carui nume ") + wrong + u'.');
        if (const QString twice = names.add(name); !twice.isEmpty())
            return damaged(twice);
        files::NewFile out(folder + QLatin1Char('/') + name);
        if (!inflateEntry(source, size, out))
            return false;
        out.commit();
    }
    return true;
}

} // namespace backup
