#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <sys/stat.h>

namespace files {
class File;
}

namespace engine {

// The state a table file was in when something was learnt from its content (a picture of it,
// its extremes), and the one rule for when that knowledge still holds. The state alone
// (identity, size, modification time to the nanosecond) proves the content unchanged only
// when that time lay well before the moment the content was known: file systems stamp times
// in ticks (a few milliseconds locally, up to two seconds on some shares), and a change in
// the same tick would leave the state alike. A younger stamp also needs the file's first
// bytes, where every writer of ours raises a write generation, to be as they were.
class FileStamp
{
public:
    // The stamp of content known to be the file's at checkedAt (taken before it was read, or
    // while a writer's lock still held it), the file being in state st with these first
    // bytes (at least DbfHeader::kFixedLength). None when such a stamp could never be trusted
    // later: a young one of a file no writer of ours has stamped, or on a share that keeps whole
    // seconds, where another program's change would go unseen too often.
    static std::optional<FileStamp> of(const struct stat &st, QByteArrayView head,
                                       qint64 checkedAt);
    static qint64 now(); // in the clock file times are stamped by, in nanoseconds

    // Whether the file's state alone, taken without a lock, proves the content unchanged.
    bool proves(const struct stat &st) const;
    // Whether the content is unchanged, for a file in state st whose first bytes are head
    // (both taken under a lock). A young stamp that passes and is now old enough settles.
    bool holdsFor(const struct stat &st, QByteArrayView head, qint64 checkedAt);
    // The same for a file held under a lock: a young stamp costs a read of its first bytes.
    bool holdsFor(const files::File &file, const struct stat &st);
    bool settled() const { return m_settled; }
    bool sameState(const FileStamp &other) const;

    // One line of text without its end; from() gives none for anything that is not one.
    QByteArray text() const;
    static std::optional<FileStamp> from(QByteArrayView text);

private:
    FileStamp() = default;

    dev_t m_dev = 0;
    ino_t m_ino = 0;
    off_t m_size = 0;
    qint64 m_mtimeNs = 0;
    QByteArray m_head;
    bool m_settled = false;
};

} // namespace engine
