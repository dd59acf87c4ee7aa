/*
 * Makes a folder under a fresh name, holds a lock on a file inside it while the object lives, and
 * removes the tree at the end. The lock file follows the folder at once, since until it is locked
 * only the folder's age keeps a sweep away.
 */
#include "files/TemporaryFolder.h"

#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/Temporary.h"

#include <cerrno>

namespace files {
namespace {

constexpr int kNameAttempts = 16;

} // namespace

QString TemporaryFolder::lockName()
{
    return QStringLiteral(".in-use");
}

TemporaryFolder::TemporaryFolder(const QString &parent)
{
    for (int attempt = 0; attempt < kNameAttempts && m_path.isEmpty(); ++attempt) {
        // "work" only fills the name part: parent /data gives, say, /data/.work.4711-0a1b2c3d.tmp.
        const QString candidate = temporaryName(parent + QStringLiteral("/work"));
        if (hooks().mkdir(encodeName(candidate).constData(), 0700) == 0)
            m_path = candidate;
        else if (errno != EEXIST)
            fail(QStringLiteral("Cannot create a folder in"), parent);
    }
    if (m_path.isEmpty())
        fail(QStringLiteral("Cannot create a folder in"), parent);
    try {
        m_lock = File::open(m_path + QLatin1Char('/') + lockName(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (!m_lock.isOpen())
            fail(QStringLiteral("Cannot create a file in"), m_path);
        m_lock.lock(true);
    } catch (...) {
        m_lock = File();
        removeTree(m_path);
        throw;
    }
}

TemporaryFolder::~TemporaryFolder()
{
    // Closed first, because on a network share a removed file that is still open can linger and
    // keep its folder from being removed.
    m_lock = File();
    try {
        removeTree(m_path);
    } catch (const FileError &) {
        // Left for the next sweep of stale temporary files.
    }
}

} // namespace files
