#include "backup/PrivateFolder.h"

#include "backup/Archive.h"

#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {
namespace {

// The folder opened and locked; -1 when it is not a folder or someone else holds it.
int holdFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString privateDirPath(const QString &programFolder, int n)
{
    return programFolder + QStringLiteral("/TMP") + QString::number(n);
}

} // namespace

PrivateFolder::~PrivateFolder()
{
    DelDir(m_path);
    ::close(m_fd);
}

std::unique_ptr<PrivateFolder> NewPrivateDir(const QString &programFolder)
{
    for (int n = 0; n <= 99; ++n) {
        const QString path = privateDirPath(programFolder, n);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            // Left by a copy that ended; one still running holds its lock.
            const int stale = holdFolder(path);
            if (stale < 0)
                continue;
            const bool removed = DelDir(path);
            ::close(stale);
            if (!removed)
                continue;
        }
        // Its user's alone: a restore unpacks the whole database into it.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
            continue;
        const int fd = holdFolder(path);
        if (fd >= 0)
            return std::make_unique<PrivateFolder>(path, fd);
    }
    return nullptr;
}

void RemoveStalePrivateDirs(const QString &programFolder)
{
    const time_t now = ::time(nullptr);
    for (int n = 0; n <= 99; ++n) {
        const QString path = privateDirPath(programFolder, n);
        const int held = holdFolder(path);
        if (held < 0)
            continue;
        struct stat st;
        if (::fstat(held, &st) == 0 && st.st_uid == ::geteuid() && st.st_mtime <= now - 60)
            DelDir(path);
        ::close(held);
    }
}

} // namespace backup
