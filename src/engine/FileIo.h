#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// Every file access of the table layer goes through one table of hooks, so tests can make a
// chosen call fail (a full disk, a failing rename) and check that nothing is half-written.
namespace engine::fileio {

struct Hooks
{
    int (*open)(const char *path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*pread)(int fd, void *buf, size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void *buf, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to);
    // Renames unless the target exists (EEXIST); EINVAL where the file system cannot tell.
    int (*renameNoReplace)(const char *from, const char *to);
};

Hooks &hooks();       // the table in use
Hooks defaultHooks(); // the plain system calls, to restore after a test

QByteArray encodeName(const QString &path);

// The text of the last system error, after what failed and on which file.
[[noreturn]] void fail(const QString &what, const QString &path);

// An open file descriptor, closed when it goes out of scope.
class File
{
public:
    File() = default;
    // Sets errno and gives an invalid File when the file cannot be opened.
    static File open(const QString &path, int flags, mode_t mode = 0644);
    ~File();
    File(File &&o) noexcept : m_fd(o.m_fd), m_path(std::move(o.m_path)) { o.m_fd = -1; }
    File &operator=(File &&o) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }

    struct stat status() const;
    // The whole content from offset 0 to the end, however long it is now.
    QByteArray readAll() const;
    // Up to size bytes from offset; fewer where the file ends sooner.
    QByteArray readAt(qint64 offset, qsizetype size) const;
    void writeAt(qint64 offset, const QByteArray &bytes) const; // all bytes or EngineError
    void sync() const;
    void close(); // reports a failing close, which on network folders can mean lost data

    // Whole-table lock: exclusive for writers, shared for readers; waits for it. Taken on
    // the open file description, so closing another descriptor of the same file in this
    // process does not drop it.
    void lock(bool exclusive) const;
    void unlock() const;

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace engine::fileio
