/*
 * Wraps the system's file calls for the table layer in File, which owns one descriptor. Opening,
 * reading, writing, flushing and closing go through the replaceable hooks, while fstat and the
 * fcntl locks are called directly. Reads and writes loop over partial transfers and start again
 * after a signal. Other failures reach fail, which takes its reason from errno, so no call that
 * may change errno can come between.
 */
#include "FileIo.h"

#include "EngineError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::fileio {
namespace {

// One byte far past any table's data: a lock there stands for the whole table and never
// meets the record locks other programs may take near the data.
constexpr off_t kLockOffset = 0x7FFFFFFE;

// The system's open takes variable arguments, so a function with fixed ones is needed to fit the
// hook's pointer type.
int systemOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}
int systemRenameNoReplace(const char *from, const char *to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Locks the single byte at kLockOffset, or releases it when type is F_UNLCK. The call waits while
// another holder is in the way, and a signal during the wait only starts it again.
bool setLock(int fd, short type)
{
    // Open-file-description locks require l_pid to be 0, which the empty braces provide.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EINVAL)
            return false;
        // No open-file-description locks here: fall back to process locks, which still
        // keep other workstations out.
        fl.l_pid = 0;
        while (::fcntl(fd, F_SETLKW, &fl) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }
}

} // namespace

Hooks defaultHooks()
{
    return Hooks{systemOpen, ::close, ::pread, ::pwrite, ::fsync, ::rename, systemRenameNoReplace};
}

// The table is built at first use and handed out by reference, so a hook replaced by a test stays
// in force until it is set back.
Hooks &hooks()
{
    static Hooks table = defaultHooks();
    return table;
}

QByteArray encodeName(const QString &path)
{
    return QFile::encodeName(path);
}

void fail(const QString &what, const QString &path)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw EngineError(QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

File File::open(const QString &path, int flags, mode_t mode)
{
    File f;
    // O_CLOEXEC keeps the descriptor, and the lock that hangs on it, from passing to a program
    // this process starts.
    f.m_fd = hooks().open(encodeName(path).constData(), flags | O_CLOEXEC, mode);
    f.m_path = path;
    return f;
}

// A failing close goes unreported here, since a destructor must not throw; a writer that needs to
// know calls close() first.
File::~File()
{
    if (m_fd >= 0)
        hooks().close(m_fd);
}

File &File::operator=(File &&o) noexcept
{
    // Without this check, assigning a File to itself would close its descriptor and leave it
    // invalid.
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
    if (::fstat(m_fd, &st) != 0)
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
            fail(QStringLiteral("Cannot read table"), path);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

QByteArray File::readAll() const
{
    QByteArray bytes(qsizetype(status().st_size), Qt::Uninitialized);
    qsizetype done = 0;
    // Only a read that leaves room in the buffer proves the end of the file. For 1000 bytes the
    // first pass fills the buffer, the second enlarges it to 5096 and reads nothing, and the final
    // resize cuts it back to 1000.
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() + 4096); // grown since the size was taken
        done += readInto(m_fd, m_path, bytes.data() + done, bytes.size() - done, done);
        if (done < bytes.size())
            break;
    }
    bytes.resize(done);
    return bytes;
}

QByteArray File::readAt(qint64 offset, qsizetype size) const
{
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.resize(readInto(m_fd, m_path, bytes.data(), size, offset));
    return bytes;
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
            fail(QStringLiteral("Cannot write table"), m_path);
        }
        if (n == 0) {
            // A write of 0 bytes sets no errno, so EIO gives fail a reason; going on instead could
            // loop without end.
            errno = EIO;
            fail(QStringLiteral("Cannot write table"), m_path);
        }
        done += n;
    }
}

void File::sync() const
{
    if (hooks().fsync(m_fd) != 0)
        fail(QStringLiteral("Cannot flush table"), m_path);
}

void File::close()
{
    const int fd = m_fd;
    // Cleared before the close, so that the destructor does not close the same number again when
    // fail throws; by then it could belong to another file.
    m_fd = -1;
    if (fd >= 0 && hooks().close(fd) != 0)
        fail(QStringLiteral("Cannot close table"), m_path);
}

// The descriptor must be open for writing to take the exclusive lock and for reading to take the
// shared one.
void File::lock(bool exclusive) const
{
    if (!setLock(m_fd, exclusive ? F_WRLCK : F_RDLCK))
        fail(QStringLiteral("Cannot lock table"), m_path);
}

// Does not throw, so it can also be called while another error is being handled.
void File::unlock() const
{
    setLock(m_fd, F_UNLCK);
}

} // namespace engine::fileio
