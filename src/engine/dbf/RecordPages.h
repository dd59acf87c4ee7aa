#pragma once

#include <QByteArray>
#include <QHash>

#include <array>
#include <memory>
#include <vector>

namespace engine {

// Where the bytes of each record of a picture lie: in the file image as read, or among the
// bytes writers put in since. Kept in pages of records shared between pictures, so that a
// picture made by a change copies only the pages holding the records it changed; a record on
// a page no change touched is found by its place in the image, at no cost per record.
class RecordPages final
{
public:
    RecordPages() = default;
    // count records of length bytes each, one after another in image from offset first.
    RecordPages(QByteArray image, qsizetype first, int length, int count);

    // These pages with count records, each record of placed (record number → offset of its
    // bytes in fresh) taken from fresh. Every record past the current count must be placed.
    RecordPages changed(int count, const QByteArray &fresh,
                        const QHash<int, qsizetype> &placed) const;

    int count() const { return m_count; }
    const char *at(int record) const
    {
        const Page *p = m_pages[size_t(record) >> kShift].get();
        return p ? p->records[size_t(record) & kMask] : m_base + qsizetype(record) * m_length;
    }

private:
    static constexpr int kShift = 8;
    static constexpr size_t kPageRecords = size_t(1) << kShift;
    static constexpr size_t kMask = kPageRecords - 1;

    // Bytes written into a page, with the number of its records that still lie in them.
    struct Chunk
    {
        QByteArray bytes;
        int live = 0;
    };
    struct Page
    {
        std::array<const char *, kPageRecords> records{};
        std::vector<Chunk> chunks;
    };

    bool inImage(const char *p) const;
    std::shared_ptr<Page> copyOf(size_t page) const;
    void release(Page &page, const char *record) const;
    void compact(Page &page) const;
    void gather(Page &page, const Chunk *keep) const;

    QByteArray m_image;
    const char *m_base = nullptr;
    int m_length = 0;
    int m_imageCount = 0; // the records in the image; a missing page lies wholly among them
    int m_count = 0;
    std::vector<std::shared_ptr<const Page>> m_pages;
};

} // namespace engine
