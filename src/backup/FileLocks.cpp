#include "backup/FileLocks.h"

#include "files/FileError.h"

#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <thread>

namespace backup {
namespace {

bool namesHeldFile(const files::File &file)
{
    const QFileInfo named(file.path());
    struct stat now;
    if (::stat(QFile::encodeName(file.path()).constData(), &now) != 0)
        return false;
    const struct stat held = file.status();
    return now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

// The file at path opened and locked; nullopt when no file is there any more, or, not
// waiting, when someone else holds it (*busy set).
std::optional<files::File> lockFile(const QString &path, bool exclusive, bool wait, bool *busy)
{
    for (;;) {
        files::File file = files::File::openRegular(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        // A file we may not write can still be held against writers with a shared lock.
        if (!file.isOpen() && (errno == EACCES || errno == EROFS)) {
            file = files::File::openRegular(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
            exclusive = false;
        }
        if (!file.isOpen()) {
            if (errno == ENOENT)
                return std::nullopt;
            files::fail(QStringLiteral("Cannot open the file"), path);
        }
        if (wait) {
            file.lock(exclusive);
        } else if (!file.tryLock(exclusive)) {
            *busy = true;
            return std::nullopt;
        }
        if (namesHeldFile(file))
            return file;
        // Another file was renamed over the path meanwhile; that one counts.
        if (!QFileInfo::exists(path))
            return std::nullopt;
    }
}

} // namespace

ExclusiveLocks::ExclusiveLocks(const QStringList &paths, const core::Progress &progress)
{
    using clock = std::chrono::steady_clock;
    const auto giveUp = clock::now() + std::chrono::minutes(1);
    for (;;) {
        bool busy = false;
        QString busyPath;
        for (const QString &path : paths) {
            std::optional<files::File> held = lockFile(path, true, false, &busy);
            if (busy) {
                busyPath = path;
                break;
            }
            if (held)
                m_held.push_back(std::move(*held));
        }
        if (!busy)
            return;
        m_held.clear();
        if (clock::now() > giveUp)
            throw ArchiveError(
                QStringLiteral("The file %1 stays in use by another program").arg(busyPath));
        progress.doPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ExclusiveLocks::~ExclusiveLocks() = default;

bool readUnderSharedLock(const QString &path, const std::function<void(const files::File &)> &read)
{
    bool busy = false;
    const std::optional<files::File> file = lockFile(path, false, true, &busy);
    if (!file)
        return false;
    read(*file);
    return true;
}

} // namespace backup
