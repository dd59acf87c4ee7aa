#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace files {

// An open file descriptor, closed when it goes out of scope. Every call goes through the hook
// table; failures throw FileError.
class File
{
public:
    File() = default;
    // Sets errno and gives an invalid File when the file cannot be opened.
    static File open(const QString &path, int flags, mode_t mode = 0600);
    // Opens only a regular file: a FIFO, a device or a socket under that name throws
    // FileError before anything could block on it or read without end. Sets errno and gives
    // an invalid File when the name cannot be opened at all.
    static File openRegular(const QString &path, int flags, mode_t mode = 0600);
    ~File();
    File(File &&o) noexcept : m_fd(o.m_fd), m_path(std::move(o.m_path)) { o.m_fd = -1; }
    File &operator=(File &&o) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }

    struct stat status() const;
    // The whole content from offset 0 to the end, however long it is now; a file too large
    // for memory throws FileError rather than aborting.
    QByteArray readAll() const;
    // Up to size bytes from offset; fewer where the file ends sooner.
    QByteArray readAt(qint64 offset, qsizetype size) const;
    // The same into memory of the caller's, which several threads may fill at once; returns
    // the bytes read.
    qsizetype readInto(qint64 offset, char *into, qsizetype size) const;
    // Memory for size bytes of this file, not yet touched, for readInto. Not enough memory
    // throws FileError.
    QByteArray bufferFor(qsizetype size) const;
    void writeAt(qint64 offset, const QByteArray &bytes) const; // all bytes or FileError
    void sync() const;
    // The content (and the size) alone: for files whose times nobody goes by.
    void syncData() const;
    void setMode(mode_t mode) const;
    void close(); // reports a failing close, which on network folders can mean lost data

    // Whole-file lock: exclusive for writers, shared for readers; waits for it. Taken on the
    // open file description, so closing another descriptor of the same file in this process
    // does not drop it.
    void lock(bool exclusive) const;
    // The same without waiting: false when someone else holds a conflicting lock.
    [[nodiscard]] bool tryLock(bool exclusive) const;
    void unlock() const;

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace files
