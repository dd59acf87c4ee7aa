#include "files/Hooks.h"

#include "files/FileError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace files {
namespace {

int systemOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}
int systemRenameNoReplace(const char *from, const char *to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int systemStat(const char *path, struct stat *st)
{
    return ::stat(path, st);
}
int systemFstat(int fd, struct stat *st)
{
    return ::fstat(fd, st);
}
int systemLock(int fd, int command, struct flock *range)
{
    return ::fcntl(fd, command, range);
}
int systemOpenat(int dirFd, const char *name, int flags, mode_t mode)
{
    return ::openat(dirFd, name, flags, mode);
}

} // namespace

Hooks defaultHooks()
{
    return Hooks{systemOpen, ::close,     ::pread,    ::pwrite,
                 ::fsync,    ::fdatasync, ::rename,   systemRenameNoReplace,
                 ::link,     ::unlink,    systemStat, systemFstat,
                 ::fchmod,   systemLock,  ::mkdir,    systemOpenat,
                 ::fstatat,  ::unlinkat};
}

Hooks &hooks()
{
    static Hooks table = defaultHooks();
    return table;
}

QByteArray encodeName(const QString &path)
{
    return QFile::encodeName(path);
}

QString reasonOf(int error)
{
    // strerror would follow the user's language; the technical text stays English.
    if (const char *text = ::strerrordesc_np(error))
        return QString::fromLatin1(text);
    // strerrordesc_np gives null for a number it does not know: 9999 becomes "error 9999".
    return QStringLiteral("error %1").arg(error);
}

Failure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Failure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Failure::NoRight;
    case ENOENT:
        return Failure::Missing;
    case EAGAIN:
    case ENOLCK:
    case EDEADLK:
        return Failure::Locked;
    default:
        return Failure::Other;
    }
}

FileError::FileError(const QString &what, const QString &path, int error)
    : FileError(what, path, reasonOf(error), failureOf(error))
{
    m_error = error;
}

FileError::FileError(const QString &what, const QString &path, const QString &reason,
                     Failure failure)
    : std::runtime_error(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString()),
      m_text(QString::fromStdString(std::runtime_error::what())), m_reason(reason),
      m_failure(failure)
{
}

void fail(const QString &what, const QString &path)
{
    throw FileError(what, path, errno);
}

} // namespace files
