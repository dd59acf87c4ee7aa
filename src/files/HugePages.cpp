#include "files/HugePages.h"

#include <QFile>

#include <algorithm>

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

} // namespace files
