#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

// Every call of the file layer that can fail goes through one table, so that a test can make
// a chosen call fail (a full disk, a failing rename, a lost lock) and check that nothing is
// half-written. Reads and writes are positional; temporary files are made by open with
// O_CREAT | O_EXCL; tree removal uses the openat family.
namespace files {

struct Hooks
{
    int (*open)(const char *path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*pread)(int fd, void *buf, size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void *buf, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*rename)(const char *from, const char *to);
    // Renames unless the target exists (EEXIST); EINVAL where the file system cannot tell.
    int (*renameNoReplace)(const char *from, const char *to);
    int (*link)(const char *from, const char *to);
    int (*unlink)(const char *path);
    int (*stat)(const char *path, struct stat *st);
    int (*fstat)(int fd, struct stat *st);
    int (*fchmod)(int fd, mode_t mode);
    // fcntl with F_OFD_SETLK(W) or F_SETLK(W): the byte-range locks.
    int (*lock)(int fd, int command, struct flock *range);
    int (*mkdir)(const char *path, mode_t mode);
    int (*openat)(int dirFd, const char *name, int flags, mode_t mode);
    int (*fstatat)(int dirFd, const char *name, struct stat *st, int flags);
    int (*unlinkat)(int dirFd, const char *name, int flags);
};

Hooks &hooks();       // the table in use
Hooks defaultHooks(); // the plain system calls, to restore after a test

QByteArray encodeName(const QString &path);

} // namespace files
