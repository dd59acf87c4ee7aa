#include "engine/dbf/RecordPages.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine {
namespace {

// Past this many pieces of written bytes a page gathers those of its records outside the
// largest piece into one; once the pieces hold more superseded bytes than live ones, it
// gathers them all. A page's upkeep and the memory it keeps alive stay bounded by its own
// records, however many changes it comes from, and a record is seldom copied again.
constexpr size_t kMaxChunks = 8;

bool within(const char *p, const QByteArray &bytes)
{
    const std::less<const char *> before;
    return !before(p, bytes.constData()) && before(p, bytes.constData() + bytes.size());
}

} // namespace

RecordPages::RecordPages(QByteArray image, qsizetype first, int length, int count)
    : m_image(std::move(image)), m_length(length), m_imageCount(count), m_count(count),
      m_pages((size_t(count) + kMask) >> kShift)
{
    m_base = m_image.constData() + first;
}

RecordPages RecordPages::changed(int count, const QByteArray &fresh,
                                 const QHash<int, qsizetype> &placed) const
{
    RecordPages t = *this;
    t.m_count = count;
    t.m_pages.resize((size_t(count) + kMask) >> kShift);
    std::vector<std::pair<int, qsizetype>> writes(placed.keyValueBegin(), placed.keyValueEnd());
    std::sort(writes.begin(), writes.end());
    for (size_t i = 0; i < writes.size();) {
        const size_t page = size_t(writes[i].first) >> kShift;
        size_t end = i;
        while (end < writes.size() && size_t(writes[end].first) >> kShift == page)
            ++end;
        const std::shared_ptr<Page> p = t.copyOf(page);
        QByteArray bytes(qsizetype(end - i) * m_length, Qt::Uninitialized);
        char *to = bytes.data();
        for (size_t k = i; k < end; ++k) {
            const char *&slot = p->records[size_t(writes[k].first) & kMask];
            release(*p, slot);
            std::memcpy(to, fresh.constData() + writes[k].second, size_t(m_length));
            slot = to;
            to += m_length;
        }
        p->chunks.push_back(Chunk{std::move(bytes), int(end - i)});
        compact(*p);
        t.m_pages[page] = p;
        i = end;
    }
    return t;
}

bool RecordPages::inImage(const char *p) const
{
    return within(p, m_image);
}

std::shared_ptr<RecordPages::Page> RecordPages::copyOf(size_t page) const
{
    if (m_pages[page])
        return std::make_shared<Page>(*m_pages[page]);
    auto p = std::make_shared<Page>();
    const qsizetype first = qsizetype(page << kShift);
    const qsizetype held = std::clamp<qsizetype>(m_imageCount - first, 0, kPageRecords);
    for (qsizetype i = 0; i < held; ++i)
        p->records[size_t(i)] = m_base + (first + i) * m_length;
    return p;
}

// The bytes record lay in no longer hold it for this page.
void RecordPages::release(Page &page, const char *record) const
{
    if (!record || inImage(record))
        return;
    for (Chunk &c : page.chunks) {
        if (within(record, c.bytes)) {
            --c.live;
            return;
        }
    }
}

void RecordPages::compact(Page &page) const
{
    std::erase_if(page.chunks, [](const Chunk &c) { return c.live == 0; });
    qsizetype held = 0;
    int live = 0;
    const Chunk *largest = nullptr;
    for (const Chunk &c : page.chunks) {
        held += c.bytes.size();
        live += c.live;
        if (!largest || c.live > largest->live)
            largest = &c;
    }
    const qsizetype liveBytes = qsizetype(live) * m_length;
    if (held - liveBytes > liveBytes)
        gather(page, nullptr);
    else if (page.chunks.size() > kMaxChunks)
        gather(page, largest); // what earlier gatherings made is not copied again each time
}

// The page's written records outside keep copied into one new piece, which with keep is all
// the page holds then.
void RecordPages::gather(Page &page, const Chunk *keep) const
{
    const auto moves = [&](const char *r) {
        return r && !inImage(r) && !(keep && within(r, keep->bytes));
    };
    const auto moved = std::count_if(page.records.begin(), page.records.end(), moves);
    QByteArray merged(qsizetype(moved) * m_length, Qt::Uninitialized);
    char *to = merged.data();
    for (const char *&r : page.records) {
        if (moves(r)) {
            std::memcpy(to, r, size_t(m_length));
            r = to;
            to += m_length;
        }
    }
    // After the copy: the old pieces held what was copied.
    std::vector<Chunk> chunks;
    if (keep)
        chunks.push_back(*keep);
    if (moved > 0)
        chunks.push_back(Chunk{std::move(merged), int(moved)});
    page.chunks = std::move(chunks);
}

} // namespace engine
