#include "backup/BlockDeflate.h"

#include "backup/Archive.h"

#include <QtEndian>

#include <zlib.h>

namespace backup {
namespace {

[[noreturn]] void failed(const QString &path)
{
    throw ArchiveError(QStringLiteral("Cannot compress the file %1").arg(path));
}

const Bytef *bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const Bytef *>(view.data());
}

} // namespace

DeflatedBlock deflateBlock(QByteArrayView dictionary, QByteArrayView block, bool last,
                           const QString &path)
{
    z_stream zs{};
    // Negative window bits: raw deflate, the stream's header and trailer are written apart.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw ArchiveError(QStringLiteral("Out of memory while compressing %1").arg(path));
    struct End
    {
        z_stream &zs;
        ~End() { deflateEnd(&zs); }
    } end{zs};
    if (!dictionary.isEmpty() && deflateSetDictionary(&zs, bytesOf(dictionary),
                                                      static_cast<uInt>(dictionary.size())) != Z_OK)
        failed(path);

    DeflatedBlock out;
    // The bound covers a finished stream; a sync flush adds at most an empty stored block.
    out.bytes.resize(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(block.size()))) +
                     16);
    zs.next_in = const_cast<Bytef *>(bytesOf(block));
    zs.avail_in = static_cast<uInt>(block.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(out.bytes.data()) + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.bytes.size() - static_cast<qsizetype>(zs.total_out));
        const int status = deflate(&zs, flush);
        if (status == Z_STREAM_ERROR)
            failed(path);
        if (last ? status == Z_STREAM_END : zs.avail_out != 0)
            break;
        out.bytes.resize(out.bytes.size() * 2);
    }
    out.bytes.truncate(static_cast<qsizetype>(zs.total_out));
    out.adler = static_cast<quint32>(
        adler32(adler32(0, nullptr, 0), bytesOf(block), static_cast<uInt>(block.size())));
    return out;
}

QByteArray zlibHeader()
{
    // CMF 0x78: deflate, 32 KiB window; FLG 0xDA: maximum compression, no dictionary, check bits.
    return QByteArray("\x78\xda", 2);
}

quint32 combineAdler(quint32 before, quint32 next, qint64 length)
{
    return static_cast<quint32>(adler32_combine(before, next, static_cast<z_off_t>(length)));
}

QByteArray zlibTrailer(quint32 adler)
{
    QByteArray bytes(4, Qt::Uninitialized);
    // Most significant byte first: 0x012600C4, the checksum of "ab", becomes 01 26 00 C4.
    qToBigEndian(adler, bytes.data());
    return bytes;
}

} // namespace backup
