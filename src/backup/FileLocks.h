#pragma once

#include "backup/Archive.h"
#include "files/File.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Locks taken the way the tables and the settings file take theirs (files::File::lock). After
// the lock is held, the path must still name the locked file: a pack or a settings write
// renames a new file over it under its lock, and the new file is the one that counts.
namespace backup {

// Exclusive locks on a set of files, taken all together. A busy file makes every lock held
// go and the attempt start again a moment later, so a program holding one table while it
// waits for another never waits on us while we wait on it. Files that disappear are left
// out. Throws ArchiveError naming a file that stays in use for a minute.
class ExclusiveLocks
{
public:
    ExclusiveLocks(const QStringList &paths, const core::Progress &progress);
    ~ExclusiveLocks();
    ExclusiveLocks(const ExclusiveLocks &) = delete;
    ExclusiveLocks &operator=(const ExclusiveLocks &) = delete;

private:
    std::vector<files::File> m_held;
};

// Runs read with the file at path opened and held under its shared lock, so that no writer
// of ours changes it meanwhile. False when no file is at path any more (a temporary file
// gone, a table removed); a file renamed over path meanwhile is the one read.
bool readUnderSharedLock(const QString &path, const std::function<void(const files::File &)> &read);

} // namespace backup
