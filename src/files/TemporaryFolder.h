#pragma once

#include "files/File.h"

#include <QString>

namespace files {

// A private folder under a fresh temporary name (Temporary.h) in parent, removed with all it
// holds when destroyed. A lock on a file inside it tells a sweep of stale temporary files that
// its owner is still at work, so only the folders of killed programs are swept.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &parent); // throws FileError
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const QString &path() const { return m_path; }

    // The file inside whose lock marks the folder as in use.
    static QString lockName();

private:
    QString m_path;
    File m_lock;
};

} // namespace files
