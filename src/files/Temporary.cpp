#include "files/Temporary.h"

#include "files/File.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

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

bool isTemporaryName(const QString &fileName)
{
    // Ours; then the settings copies (".NAME.XXXXXX") and unpacked parts (".part-N") of
    // earlier versions.
    static const QRegularExpression pattern(
        QStringLiteral(
            "^(\\..+\\.[0-9]+-[0-9a-f]{8}\\.tmp|\\..+\\.set\\.[A-Za-z0-9]{6}|\\.part-[0-9a-z]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

void removeStaleTemporaries(const QString &folder)
{
    const time_t now = ::time(nullptr);
    if (sweptLately(folder, now))
        return;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        try {
            const File f = File::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
            if (!f.isOpen())
                continue;
            const struct stat held = f.status();
            if (!S_ISREG(held.st_mode) || held.st_mtime > now - kStaleSeconds || !f.tryLock(true))
                continue;
            // The name must still lead to the file held, not to one put there since.
            struct stat named;
            if (hooks().stat(encodeName(path).constData(), &named) == 0 &&
                named.st_dev == held.st_dev && named.st_ino == held.st_ino)
                hooks().unlink(encodeName(path).constData());
        } catch (const std::exception &) {
            continue;
        }
    }
}

} // namespace files
