#include "files/File.h"

#include "files/FileError.h"
#include "files/Hooks.h"
#include "files/HugePages.h"

#include <cerrno>
#include <new>
#include <unistd.h>

namespace files {
namespace {

// One byte far past any table's data: a lock there stands for the whole file and never
// meets the record locks other programs may take near the data.
constexpr off_t kLockOffset = 0x7FFFFFFE;
// Below this, a huge page and a look at the system's free memory cost more than they save.
constexpr qsizetype kWorthHugePages = 256 * 1024;

// wait: F_OFD_SETLKW rather than F_OFD_SETLK. False with errno set when it cannot be had.
bool setLock(int fd, short type, bool wait)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    for (;;) {
        if (hooks().lock(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EINVAL)
            return false;
        // No open-file-description locks here: fall back to process locks, which still
        // keep other workstations out.
        fl.l_pid = 0;
        while (hooks().lock(fd, wait ? F_SETLKW : F_SETLK, &fl) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }
}

} // namespace

File File::open(const QString &path, int flags, mode_t mode)
{
    File f;
    f.m_fd = hooks().open(encodeName(path).constData(), flags | O_CLOEXEC, mode);
    f.m_path = path;
    return f;
}

File File::openRegular(const QString &path, int flags, mode_t mode)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    File f = open(path, flags | O_NONBLOCK, mode);
    if (!f.isOpen())
        return f;
    if (!S_ISREG(f.status().st_mode))
        throw FileError(QStringLiteral("Cannot open"), path, QStringLiteral("Not a regular file"));
    ::fcntl(f.m_fd, F_SETFL, ::fcntl(f.m_fd, F_GETFL) & ~O_NONBLOCK);
    return f;
}

File::~File()
{
    if (m_fd >= 0)
        hooks().close(m_fd);
}

File &File::operator=(File &&o) noexcept
{
    if (this != &o) {
        if (m_fd >= 0)
            hooks().close(m_fd);
        m_fd = o.m_fd;
        m_path = std::move(o.m_path);
        o.m_fd = -1;
    }
    return *this;
}

struct stat File::status() const
{
    struct stat st;
    if (hooks().fstat(m_fd, &st) != 0)
        fail(QStringLiteral("Cannot read the state of"), m_path);
    return st;
}

namespace {

// Reads size bytes from offset, fewer only at the end of the file; interrupted reads retry.
qsizetype readInto(int fd, const QString &path, char *into, qsizetype size, qint64 offset)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = hooks().pread(fd, into + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot read"), path);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

[[noreturn]] void outOfMemory(const QString &path, qint64 size)
{
    throw FileError(QStringLiteral("Cannot read"), path,
                    QStringLiteral("Not enough memory for %1 bytes").arg(size));
}

} // namespace

QByteArray File::readAll() const
{
    const qint64 size = status().st_size;
    try {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        qsizetype done = 0;
        for (;;) {
            if (done == bytes.size())
                bytes.resize(bytes.size() + 4096); // grown since the size was taken
            done += readInto(done, bytes.data() + done, bytes.size() - done);
            if (done < bytes.size())
                break;
        }
        bytes.resize(done);
        return bytes;
    } catch (const std::bad_alloc &) {
        outOfMemory(m_path, size);
    }
}

QByteArray File::readAt(qint64 offset, qsizetype size) const
{
    QByteArray bytes = bufferFor(size);
    bytes.resize(readInto(offset, bytes.data(), size));
    return bytes;
}

QByteArray File::bufferFor(qsizetype size) const
{
    try {
        if (size >= kWorthHugePages)
            return hugePageBuffer(size);
        return QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        outOfMemory(m_path, size);
    }
}

qsizetype File::readInto(qint64 offset, char *into, qsizetype size) const
{
    return files::readInto(m_fd, m_path, into, size, offset);
}

void File::writeAt(qint64 offset, const QByteArray &bytes) const
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = hooks().pwrite(m_fd, bytes.constData() + done,
                                         size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot write"), m_path);
        }
        if (n == 0) {
            errno = EIO;
            fail(QStringLiteral("Cannot write"), m_path);
        }
        done += n;
    }
}

void File::sync() const
{
    if (hooks().fsync(m_fd) != 0)
        fail(QStringLiteral("Cannot flush"), m_path);
}

void File::syncData() const
{
    if (hooks().fdatasync(m_fd) != 0)
        fail(QStringLiteral("Cannot flush"), m_path);
}

void File::setMode(mode_t mode) const
{
    if (hooks().fchmod(m_fd, mode) != 0)
        fail(QStringLiteral("Cannot set the permissions of"), m_path);
}

void File::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && hooks().close(fd) != 0)
        fail(QStringLiteral("Cannot close"), m_path);
}

void File::lock(bool exclusive) const
{
    if (!setLock(m_fd, exclusive ? F_WRLCK : F_RDLCK, true))
        fail(QStringLiteral("Cannot lock"), m_path);
}

bool File::tryLock(bool exclusive) const
{
    if (setLock(m_fd, exclusive ? F_WRLCK : F_RDLCK, false))
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    fail(QStringLiteral("Cannot lock"), m_path);
}

void File::unlock() const
{
    setLock(m_fd, F_UNLCK, true);
}

} // namespace files
