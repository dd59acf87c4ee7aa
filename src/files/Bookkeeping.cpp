#include "files/Bookkeeping.h"

#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

const QString kSetAsideMark = QStringLiteral(".rejected-");

bool isMember(uid_t uid, gid_t gid)
{
    passwd entry;
    passwd *found = nullptr;
    std::vector<char> text(16384);
    if (::getpwuid_r(uid, &entry, text.data(), text.size(), &found) != 0 || !found)
        return false; // a user the system does not know belongs to no group we can name
    if (entry.pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    while (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0)
        groups.resize(size_t(count));
    groups.resize(size_t(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool mayWrite(uid_t uid, const struct stat &subject)
{
    if (uid == 0 || uid == subject.st_uid || (subject.st_mode & S_IWOTH))
        return true;
    return (subject.st_mode & S_IWGRP) && isMember(uid, subject.st_gid);
}

// rename(2) that keeps an existing target, also where the file system cannot tell. Not
// flushed: a move lost to a power loss leaves the file where it was, to be refused again.
bool moveUnlessTaken(const QString &from, const QString &to)
{
    const QByteArray source = encodeName(from), target = encodeName(to);
    if (hooks().renameNoReplace(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    struct stat st;
    if (::lstat(target.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return hooks().rename(source.constData(), target.constData()) == 0;
}

std::mutex noticesMutex;
QList<SetAside> notices;

} // namespace

File openBookkeeping(const QString &path, int flags)
{
    File f = File::open(path, flags | O_NOFOLLOW | O_NONBLOCK);
    if (!f.isOpen())
        return f;
    if (!S_ISREG(f.status().st_mode)) {
        f = File();
        errno = ELOOP;
    }
    return f;
}

bool writtenOnlyByWritersOf(const struct stat &found, const struct stat &subject)
{
    if (found.st_uid != ::geteuid() && !mayWrite(found.st_uid, subject))
        return false;
    if ((found.st_mode & S_IWOTH) && !(subject.st_mode & S_IWOTH))
        return false;
    // Every member of the found file's group may write it: they may write subject only
    // through its own group's permission, or through everyone's.
    return !(found.st_mode & S_IWGRP) || (subject.st_mode & S_IWOTH) ||
           ((subject.st_mode & S_IWGRP) && subject.st_gid == found.st_gid);
}

void setAside(const QString &path, const QString &reason)
{
    SetAside notice{path, {}, reason};
    for (int attempt = 0; attempt < 8 && notice.movedTo.isEmpty(); ++attempt) {
        const QString to = path + kSetAsideMark +
                           QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                    QLatin1Char('0'));
        if (moveUnlessTaken(path, to)) {
            notice.movedTo = to;
        } else if (errno != EEXIST) {
            notice.reason += QStringLiteral("; it could not be moved aside: ") + reasonOf(errno);
            break;
        }
    }
    // One that cannot be moved is met again by every reader: its user hears of it once.
    static QSet<QString> unmoved;
    const std::lock_guard lock(noticesMutex);
    if (notice.movedTo.isEmpty()) {
        if (unmoved.contains(path))
            return;
        unmoved.insert(path);
    }
    notices.append(notice);
}

bool isSetAsideName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("\\.rejected-[0-9a-f]{8}$"));
    return pattern.match(fileName).hasMatch();
}

QList<SetAside> takeSetAside()
{
    const std::lock_guard lock(noticesMutex);
    return std::exchange(notices, {});
}

QString describe(const SetAside &notice)
{
    if (notice.movedTo.isEmpty())
        return QStringLiteral("%1 was not used: %2").arg(notice.path, notice.reason);
    return QStringLiteral("%1 was not used and was set aside as %2: %3")
        .arg(notice.path, notice.movedTo, notice.reason);
}

} // namespace files
