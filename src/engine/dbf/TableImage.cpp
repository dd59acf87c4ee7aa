#include "engine/dbf/TableImage.h"

#include "engine/dbf/Parallel.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Ranges start where the buffer's huge pages do, so that no two threads fault in one page.
constexpr qint64 kBlock = 2 * 1024 * 1024;
constexpr qint64 kBlocksPerRange = 2;

} // namespace

QByteArray readImage(const files::File &file, qint64 size)
{
    QByteArray image = file.bufferFor(qsizetype(size));
    char *const base = image.data();
    const qint64 lead = qint64((kBlock - quintptr(base) % kBlock) % kBlock);
    const auto blockStart = [&](qint64 b) {
        return std::clamp(lead + (b - 1) * kBlock, qint64(0), size);
    };
    const qint64 blocks = (size - std::min(lead, size) + kBlock - 1) / kBlock + 1;
    const Parallel::Split split = Parallel::split(blocks, kBlocksPerRange);
    const int ranges = split.ranges;
    // What each range got: a file cut short ends the image at the first range it shortens.
    std::vector<qint64> got(size_t(ranges), 0);
    std::vector<qint64> starts(size_t(ranges) + 1);
    for (int i = 0; i < ranges; ++i)
        starts[size_t(i)] = blockStart(split.begin(i));
    starts.back() = size;
    Parallel::run(ranges, [&](int i) {
        const qint64 from = starts[size_t(i)];
        got[size_t(i)] = file.readInto(from, base + from, qsizetype(starts[size_t(i) + 1] - from));
    });
    qint64 length = 0;
    for (int i = 0; i < ranges; ++i) {
        length += got[size_t(i)];
        if (starts[size_t(i)] + got[size_t(i)] < starts[size_t(i) + 1])
            break;
    }
    image.resize(qsizetype(length));
    return image;
}

} // namespace engine
