#include "files/Files.h"

#include "files/File.h"
#include "files/FileError.h"
#include "files/Hooks.h"
#include "files/NewFile.h"

#include <QDir>

#include <cerrno>
#include <dirent.h>
#include <unistd.h>

namespace files {
namespace {

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Removes everything inside the open folder dirFd (whose path is for messages).
void removeInside(int dirFd, const QString &path)
{
    // closedir closes the descriptor given to fdopendir, so the listing gets a duplicate and dirFd
    // stays open for the calls below and for its owner.
    const int listFd = ::dup(dirFd);
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        fail(QStringLiteral("Cannot list the folder"), path);
    }
    struct Closer
    {
        DIR *dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QString inner = path + QLatin1Char('/') + QFile::decodeName(name);
        struct stat st;
        // Looks at a link itself, not its target, so a link to a folder is unlinked below and what
        // it points to is left alone.
        if (hooks().fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            fail(QStringLiteral("Cannot read the state of"), inner);
        }
        if (S_ISDIR(st.st_mode)) {
            // Opened relative to dirFd and without following a link, so a folder renamed or
            // swapped during the walk cannot lead the removal outside the tree.
            const int sub = hooks().openat(dirFd, name.constData(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
            if (sub >= 0) {
                struct SubCloser
                {
                    int fd;
                    ~SubCloser() { hooks().close(fd); }
                } subCloser{sub};
                // Depth first, because AT_REMOVEDIR takes only an empty folder. Each level keeps
                // its descriptors open until it returns, so a deep tree needs more of them at
                // once.
                removeInside(sub, inner);
                if (hooks().unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                    fail(QStringLiteral("Cannot remove the folder"), inner);
                continue;
            }
            // Swapped for a link or a file since it was looked at: removed as what it is now.
            if (errno != ELOOP && errno != ENOTDIR) {
                if (errno == ENOENT)
                    continue;
                fail(QStringLiteral("Cannot open the folder"), inner);
            }
        }
        if (hooks().unlinkat(dirFd, name.constData(), 0) != 0 && errno != ENOENT)
            fail(QStringLiteral("Cannot remove"), inner);
    }
}

} // namespace

// "data/a.dbf" gives "data", "/a.dbf" gives "/", and a bare "a.dbf" gives "." so that the result
// can always be opened as a folder.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

void syncFolder(const QString &folder)
{
    const File dir = File::open(folder, O_RDONLY | O_DIRECTORY);
    if (dir.isOpen())
        hooks().fsync(dir.fd()); // best effort: not every file system syncs folders
}

namespace {

// Private means owned by the effective user with no bit set for group or others: 0700 passes, 0750
// does not. A folder that cannot be looked at counts as not private.
bool isPrivateFolder(const QString &folder)
{
    struct stat st;
    return hooks().stat(encodeName(folder).constData(), &st) == 0 && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

// A private folder makes its new files private too, even when the caller did not ask for it.
mode_t newFileMode(const QString &path, Permissions permissions)
{
    if (permissions == Permissions::Private)
        return 0600;
    return isPrivateFolder(folderOf(path)) ? 0600 : 0666;
}

void replaceFile(const QString &path, const QByteArray &bytes, Permissions permissions)
{
    NewFile file(path, permissions);
    file.write(bytes);
    file.commit();
}

void copyFile(const QString &from, const QString &to, Permissions permissions)
{
    // The source is opened before NewFile is created, so a missing source fails without touching
    // the target.
    const File in = File::openRegular(from, O_RDONLY);
    if (!in.isOpen())
        fail(QStringLiteral("Cannot open"), from);
    NewFile out(to, permissions);
    constexpr qsizetype kChunk = 256 * 1024;
    for (qint64 at = 0;; at += kChunk) {
        const QByteArray chunk = in.readAt(at, kChunk);
        out.write(chunk);
        // readAt gives less than asked only at the end of the file, so a short chunk is the last.
        // 600 KiB takes chunks of 256, 256 and 88 KiB; exactly 512 KiB takes two full ones and
        // then an empty one.
        if (chunk.size() < kChunk)
            break;
    }
    out.commit();
}

bool removeFile(const QString &path)
{
    if (hooks().unlink(encodeName(path).constData()) != 0) {
        // A missing file is no error: the false tells the caller that there was nothing to remove.
        if (errno == ENOENT)
            return false;
        fail(QStringLiteral("Cannot remove"), path);
    }
    syncFolder(folderOf(path));
    return true;
}

void renameFile(const QString &from, const QString &to)
{
    if (hooks().rename(encodeName(from).constData(), encodeName(to).constData()) != 0)
        fail(QStringLiteral("Cannot rename %1 to").arg(from), to);
    // The target's folder is flushed first, so the new name is on its way to disk before the loss
    // of the old one. A move between folders changes both, hence the second flush.
    syncFolder(folderOf(to));
    if (folderOf(to) != folderOf(from))
        syncFolder(folderOf(from));
}

void removeTree(const QString &path)
{
    // Drops a trailing slash, without which nameOf would be empty: "/tmp/x/" becomes "/tmp/x",
    // giving the parent "/tmp" and the name "x".
    const QString clean = QDir::cleanPath(path);
    const File parent = File::open(folderOf(clean), O_RDONLY | O_DIRECTORY);
    if (!parent.isOpen()) {
        if (errno == ENOENT)
            return;
        fail(QStringLiteral("Cannot open the folder"), folderOf(clean));
    }
    const QByteArray name = encodeName(nameOf(clean));
    const int top = hooks().openat(parent.fd(), name.constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (top < 0) {
        if (errno == ENOENT)
            return;
        // ELOOP or ENOTDIR means the name is a link or a plain file. That entry alone is removed,
        // never the target of a link.
        if (errno != ELOOP && errno != ENOTDIR)
            fail(QStringLiteral("Cannot open the folder"), clean);
        if (hooks().unlinkat(parent.fd(), name.constData(), 0) != 0 && errno != ENOENT)
            fail(QStringLiteral("Cannot remove"), clean);
        return;
    }
    {
        // The block ends the life of this descriptor, also when removeInside throws, so the folder
        // is closed before its own name is removed.
        struct Closer
        {
            int fd;
            ~Closer() { hooks().close(fd); }
        } closer{top};
        removeInside(top, clean);
    }
    if (hooks().unlinkat(parent.fd(), name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot remove the folder"), clean);
    hooks().fsync(parent.fd());
}

namespace {

bool exists(const QString &path)
{
    struct stat st;
    return hooks().stat(encodeName(path).constData(), &st) == 0;
}

// Makes path (missing parents too) a folder only its user may enter; gives it opened without
// following a link.
File makeFolderAt(const QString &path)
{
    const qsizetype parentEnd = path.lastIndexOf(QLatin1Char('/'));
    // Recurses up to the first parent that exists, then creates downwards. exists follows links,
    // so a linked parent is accepted, while the folder being made may not itself be a link.
    if (parentEnd > 0 && !exists(path.left(parentEnd)))
        makeFolderAt(path.left(parentEnd));
    // EEXIST is accepted because the folder may be there already or another process may have just
    // made it. The open below then refuses anything that is not a real folder.
    if (hooks().mkdir(encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("Cannot create the folder"), path);
    File dir = File::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!dir.isOpen())
        fail(QStringLiteral("Cannot open the folder"), path);
    return dir;
}

} // namespace

void makePrivateFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const struct stat st = makeFolderAt(clean).status();
    if (st.st_uid != ::geteuid())
        throw FileError(QStringLiteral("Cannot use the folder"), clean,
                        QStringLiteral("It belongs to another user"), Failure::NoRight);
}

} // namespace files
