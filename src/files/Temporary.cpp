#include "files/Temporary.h"

#include "files/File.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace files {
namespace {

constexpr time_t kStaleSeconds = 60;

// Sweeping a folder at most once a minute keeps frequent writers from listing it every time.
bool sweptLately(const QString &folder, time_t now)
{
    static std::mutex mutex;
    static QHash<QString, time_t> swept;
    const std::lock_guard lock(mutex);
    const auto it = swept.find(folder);
    if (it != swept.end() && *it > now - kStaleSeconds)
        return true;
    swept.insert(folder, now);
    return false;
}

} // namespace

QString temporaryName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) +
           QStringLiteral(".%1.%2-%3.tmp")
               .arg(path.mid(slash + 1))
               .arg(QCoreApplication::applicationPid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

namespace {

bool isOurs(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9]+-[0-9a-f]{8}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

} // namespace

bool isTemporaryName(const QString &fileName)
{
    // Then the settings copies (".NAME.XXXXXX") and unpacked parts (".part-N") of earlier
    // versions.
    static const QRegularExpression earlier(
        QStringLiteral("^(\\..+\\.set\\.[A-Za-z0-9]{6}|\\.part-[0-9a-z]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return isOurs(fileName) || earlier.match(fileName).hasMatch();
}

namespace {

// A temporary file nobody holds and nobody changed for a while.
void removeIfStale(const QString &path, time_t now)
{
    const File f = File::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    if (!f.isOpen())
        return;
    const struct stat held = f.status();
    if (!S_ISREG(held.st_mode) || held.st_mtime > now - kStaleSeconds || !f.tryLock(true))
        return;
    // The name must still lead to the file held, not to one put there since.
    struct stat named;
    if (hooks().stat(encodeName(path).constData(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        hooks().unlink(encodeName(path).constData());
}

// A temporary folder whose owner no longer holds the lock inside it. One without the lock
// file is its owner's only for the moment between making it and making the file.
void removeFolderIfStale(const QString &path, time_t now)
{
    const File lock =
        File::open(path + QLatin1Char('/') + TemporaryFolder::lockName(), O_RDWR | O_NOFOLLOW);
    if (lock.isOpen() ? !lock.tryLock(true) : errno != ENOENT)
        return;
    struct stat st;
    if (hooks().stat(encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid() ||
        (!lock.isOpen() && st.st_mtime > now - kStaleSeconds))
        return;
    removeTree(path);
}

} // namespace

void removeStaleTemporaries(const QString &folder)
{
    const time_t now = ::time(nullptr);
    if (sweptLately(folder, now))
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                   QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!isTemporaryName(entry.fileName()))
            continue;
        try {
            if (entry.isDir() && isOurs(entry.fileName()))
                removeFolderIfStale(entry.filePath(), now);
            else if (!entry.isDir())
                removeIfStale(entry.filePath(), now);
        } catch (const std::exception &) {
            continue;
        }
    }
}

} // namespace files
