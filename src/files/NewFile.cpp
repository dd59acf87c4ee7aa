/*
 * Builds a file under a temporary name and moves it to its target in one step. The constructor
 * creates and locks the temporary file, write appends to it, and settle flushes, closes and moves
 * it for both kinds of commit. A failure on the way goes through discard, as does destruction
 * without a commit; m_done tells the destructor that the temporary name is no longer its to
 * remove. A commit ends the object's use for writing, as the file is closed by then.
 */
#include "files/NewFile.h"

#include "files/FileError.h"
#include "files/Hooks.h"
#include "files/Temporary.h"

#include <cerrno>
#include <unistd.h>

namespace files {
namespace {

constexpr int kNameAttempts = 16;

} // namespace

NewFile::NewFile(const QString &target, Permissions permissions) : m_target(target)
{
    struct stat existing;
    // existing is filled in only when keepMode is true, so its mode is read only then. stat
    // follows a link: the mode kept is that of the file it leads to.
    const bool keepMode = permissions == Permissions::FolderDefault &&
                          hooks().stat(encodeName(target).constData(), &existing) == 0;
    // Nobody else reads a kept mode's file before it is complete.
    const mode_t createWith = keepMode ? 0600 : newFileMode(target, permissions);
    // O_EXCL refuses a name already taken with EEXIST, and the next turn draws another; other
    // errors end the loop at once.
    for (int attempt = 0; attempt < kNameAttempts && !m_file.isOpen(); ++attempt) {
        m_temporary = temporaryName(target);
        m_file = File::open(m_temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, createWith);
        if (!m_file.isOpen() && errno != EEXIST)
            fail(QStringLiteral("Cannot create a file beside"), target);
    }
    if (!m_file.isOpen())
        fail(QStringLiteral("Cannot create a file beside"), target);
    try {
        m_file.lock(true);
        // A private file is only created so, never changed to it: memory sticks and shares
        // that refuse permissions must still take an archive.
        if (keepMode)
            m_file.setMode(existing.st_mode & 07777);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the temporary file has to
        // go here.
        discard();
        throw;
    }
}

NewFile::~NewFile()
{
    if (!m_done)
        discard();
}

void NewFile::discard() noexcept
{
    m_done = true;
    hooks().unlink(encodeName(m_temporary).constData());
    m_file = File();
}

void NewFile::write(const char *data, qint64 length)
{
    try {
        // The bytes are wrapped, not copied, and need to live only through this call. m_written
        // moves on after a complete write: pieces of 3 and 5 bytes go to offsets 0 and 3.
        m_file.writeAt(m_written, QByteArray::fromRawData(data, qsizetype(length)));
        m_written += length;
    } catch (...) {
        discard();
        throw;
    }
}

bool NewFile::settle(const std::function<bool(const QByteArray &, const QByteArray &)> &move)
{
    try {
        m_file.sync();
        m_file.close();
        if (!move(encodeName(m_temporary), encodeName(m_target))) {
            discard();
            return false;
        }
    } catch (...) {
        discard();
        throw;
    }
    // Set before the folder is flushed: if that throws, the file is already at its target and the
    // old name must not be unlinked.
    m_done = true;
    syncFolder(folderOf(m_target));
    return true;
}

void NewFile::commit()
{
    settle([&](const QByteArray &from, const QByteArray &to) {
        if (hooks().rename(from.constData(), to.constData()) != 0)
            fail(QStringLiteral("Cannot replace"), m_target);
        return true;
    });
}

bool NewFile::commitIfAbsent()
{
    return settle([&](const QByteArray &from, const QByteArray &to) {
        int rc = hooks().renameNoReplace(from.constData(), to.constData());
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // The file system cannot rename without replacing: a hard link cannot replace.
            rc = hooks().link(from.constData(), to.constData());
            if (rc == 0)
                hooks().unlink(from.constData());
        }
        if (rc != 0 && errno != EEXIST)
            fail(QStringLiteral("Cannot create"), m_target);
        // A taken target gives EEXIST from the rename and from the link alike; it is an answer,
        // not an error, and settle then discards the temporary file.
        return rc == 0;
    });
}

} // namespace files
