#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A file's zlib stream cut into blocks that compress independently, so that all cores can
// work on one large file. Each block is primed with the 32 KiB before it, so it finds the
// same matches a single pass would; all but the last end on a byte boundary (sync flush).
// Header, the blocks in order and the trailer of the combined Adler-32 are one valid stream.
namespace backup {

// Input bytes per block. Larger blocks lose less to restarted Huffman tables (about 0.1% of
// the stream at this size on table files, against 0.8% at 128 KiB).
constexpr qint64 kDeflateBlock = 512 * 1024;
// The deflate window: the most a block can look back.
constexpr qint64 kDeflateWindow = 32 * 1024;

struct DeflatedBlock
{
    QByteArray bytes;  // raw deflate data
    quint32 adler = 0; // Adler-32 of the block's input alone
};

// Level 9, default window and memory. Throws ArchiveError (naming path) on a zlib failure.
DeflatedBlock deflateBlock(QByteArrayView dictionary, QByteArrayView block, bool last,
                           const QString &path);

// The two header bytes of a level-9 stream with the default window.
QByteArray zlibHeader();

// Folds the Adler-32 of the next block (of length bytes) into that of the blocks before it.
quint32 combineAdler(quint32 before, quint32 next, qint64 length);

// The stream's last four bytes.
QByteArray zlibTrailer(quint32 adler);

} // namespace backup
