#include "files/HugePages.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace files {
namespace {

constexpr quintptr kHugePage = 2 * 1024 * 1024;

// The bytes in free blocks of a huge page or more, by the kernel's free lists of each order
// (a line per memory zone: "Node 0, zone Normal" and a count per order from one page up).
qint64 freeHugeBytes()
{
    QFile info(QStringLiteral("/proc/buddyinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return 0;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    qint64 bytes = 0;
    for (const QByteArray &line : info.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        for (qsizetype order = 0; order + 4 < words.size(); ++order) {
            const qint64 block = page << order;
            if (block >= qint64(kHugePage))
                bytes += words[order + 4].toLongLong() * block;
        }
    }
    return bytes;
}

} // namespace

void adviseHugePages(char *data, qsizetype size)
{
    const quintptr from = (quintptr(data) + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(kHugePage - 1);
    if (end <= from)
        return;
    const quintptr spare = quintptr(freeHugeBytes() / 2) & ~(kHugePage - 1);
    const quintptr to = std::min(end, from + spare);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

QByteArray hugePageBuffer(qsizetype size)
{
    // Room to move the start to a huge page, and to keep the terminator Qt writes at the end
    // (which would fault in a small page) past the last huge page the bytes use.
    const qsizetype page = qsizetype(kHugePage);
    if (size > std::numeric_limits<qsizetype>::max() - 2 * page)
        throw std::bad_alloc();
    QByteArray bytes(size + 2 * page, Qt::Uninitialized);
    const qsizetype lead = (page - qsizetype(quintptr(bytes.constData()) % kHugePage)) % page;
    char *const start = bytes.data() + lead;
    const qsizetype span = (size + page - 1) / page * page;
    // Memory the heap hands out again may still hold small pages here and there, and a huge
    // page is only faulted in where none is left: drop them, nothing was written in them yet.
    ::madvise(start, size_t(span), MADV_DONTNEED);
    adviseHugePages(start, span);
    bytes.remove(0, lead); // moves the start without copying: the bytes are not shared
    bytes.truncate(size);
    return bytes;
}

} // namespace files
