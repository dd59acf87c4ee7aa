#include "backup/Archive.h"

#include "backup/ArchiveNames.h"
#include "backup/BlockCompressor.h"
#include "backup/LittleEndian.h"
#include "engine/dbf/Cp1250.h"
#include "files/Files.h"
#include "files/NewFile.h"
#include "files/Temporary.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

// Files are cut into blocks that a BlockCompressor's workers compress in archive order; the
// calling thread appends them in that order.
namespace backup {
namespace {

// The size is taken once and then used for the header, the block count and the compressor, so that
// these agree.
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
    if (const QString problem = nameProblem(name); !problem.isEmpty())
        fail(QStringLiteral("The file name %1 cannot be stored in the archive: numele lui %2")
                 .arg(path, problem));
    return cp1250::encode(name);
}

// Rounds up: a size of exactly kDeflateBlock gives 1, one byte more gives 2. The sum is done in 64
// bits, so sizes near 2 GiB do not overflow.
qint64 blockCount(const Entry &entry)
{
    return (entry.size + kDeflateBlock - 1) / kDeflateBlock;
}

std::vector<Entry> entriesOf(const QStringList &files, const QString &target)
{
    RefuseUnarchivable(files);
    ArchiveNameSet names;
    std::vector<Entry> entries;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            fail(QStringLiteral("Cannot read the file %1").arg(path));
        if (info.size() == 0)
            continue;
        if (const QString twice = names.add(info.fileName()); !twice.isEmpty())
            fail(twice);
        entries.push_back({path, storedName(path), static_cast<qint32>(info.size())});
    }
    if (entries.empty())
        fail(QStringLiteral("There is nothing to save into %1").arg(target));

    return entries;
}

// Without a compressor that watched the files being written, one of its own starts on them
// where the archive is begun.
void writeArchive(const std::vector<Entry> &entries, const QString &target,
                  const core::Progress &progress, BlockCompressor *watched, int threads,
                  const std::function<void(const QString &)> &archived)
{
    // An archive holds the personal codes of the whole database: its user's alone.
    files::removeStaleTemporaries(files::folderOf(target));
    files::NewFile out(target, files::Permissions::Private);

    const int count = static_cast<int>(entries.size());
    progress.doSetMaximum(count);
    out.write(le32(count));
    std::optional<BlockCompressor> own;
    BlockCompressor &compressor = watched ? *watched : own.emplace(threads);
    std::vector<int> numbers;
    // Every file is numbered before the first block is taken, so the workers can run ahead into
    // later files. With its own compressor a file is declared ended at once, its bytes being on
    // disk already.
    for (const Entry &entry : entries) {
        if (watched) {
            numbers.push_back(compressor.number(entry.path, entry.size));
        } else {
            numbers.push_back(compressor.add(entry.path, false));
            compressor.ended(numbers.back(), entry.size);
        }
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
        progress.doSetPosition(static_cast<int>(e));
        progress.doPump();
        const Entry &entry = entries[e];
        out.write(le32(static_cast<qint32>(entry.name.size())) + entry.name + le32(entry.size) +
                  zlibHeader());
        // The trailer needs the checksum of the whole file, built from those of the blocks.
        // Combining needs the length of the later block: in a file of two and a half blocks the
        // third adds half a block.
        quint32 adler = 0;
        const qint64 blocks = blockCount(entry);
        for (qint64 b = 0; b < blocks; ++b) {
            const DeflatedBlock block = compressor.take(numbers[e], b, progress);
            const qint64 length = std::min(kDeflateBlock, entry.size - b * kDeflateBlock);
            adler = b == 0 ? block.adler : combineAdler(adler, block.adler, length);
            out.write(block.bytes);
        }
        out.write(zlibTrailer(adler));
        // The archive is not committed yet at this point, so a later failure can still discard it.
        if (archived)
            archived(entry.path);
    }
    out.commit();
}

} // namespace

void RefuseUnarchivable(const QStringList &files)
{
    if (files.size() > kMaxEntries)
        fail(QStringLiteral("%1 files are more than an archive holds (%2)")
                 .arg(files.size())
                 .arg(kMaxEntries));
    for (const QString &path : files) {
        if (QFileInfo(path).size() > std::numeric_limits<qint32>::max())
            fail(QStringLiteral(
                     "The file %1 is 2 GiB or larger; an archive holds only smaller files")
                     .arg(path));
    }
}

void CompressFiles(const QStringList &files, const QString &target, const core::Progress &progress,
                   int threads)
{
    writeArchive(entriesOf(files, target), target, progress, nullptr, threads, {});
}

void CompressFiles(const QStringList &files, const QString &target, const core::Progress &progress,
                   BlockCompressor &compressor,
                   const std::function<void(const QString &)> &archived)
{
    // The thread count of 0 is not used, as the given compressor has its own workers.
    writeArchive(entriesOf(files, target), target, progress, &compressor, 0, archived);
}

} // namespace backup
