#include "files/OutputTarget.h"

#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace files {

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<struct stat> statOf(const QString &path)
{
    struct stat st = {};
    if (hooks().stat(encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

[[noreturn]] void refuse(const QString &target, const QString &why)
{
    throw FileError(QStringLiteral("Refusing to write %1: %2").arg(target, why));
}

// Whether one of the regular files of folder is the file held.
bool holds(const QString &folder, const struct stat &held)
{
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const std::optional<struct stat> st = statOf(folder + QLatin1Char('/') + name);
        if (st && sameFile(*st, held))
            return true;
    }
    return false;
}

} // namespace

void refuseOutput(const QString &target, const QStringList &folders, const QStringList &inputs)
{
    struct stat named = {};
    const bool exists =
        hooks().fstatat(AT_FDCWD, encodeName(target).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(named.st_mode))
        refuse(target, QStringLiteral("it is %1, not a regular file")
                           .arg(QLatin1String(kindOf(named.st_mode))));
    const std::optional<struct stat> place = statOf(folderOf(target));
    for (const QString &folder : folders) {
        const std::optional<struct stat> protectedFolder = statOf(folder);
        if (!protectedFolder)
            continue;
        if (place && sameFile(*place, *protectedFolder))
            refuse(target, QStringLiteral("it is in the database folder %1").arg(folder));
        // A file of one link only lies in its own folder alone.
        if (exists && named.st_nlink > 1 && holds(folder, named))
            refuse(target, QStringLiteral("it is a file of the database folder %1").arg(folder));
    }
    if (!exists)
        return;
    for (const QString &input : inputs) {
        const std::optional<struct stat> read = statOf(input);
        if (read && sameFile(*read, named))
            refuse(target, QStringLiteral("it is %1, which the output is made from").arg(input));
    }
}

} // namespace files
