#pragma once

#include <QString>

#include <memory>

namespace backup {

// A scratch folder programFolder/TMPn that this process holds: a lock on the folder tells
// every other running copy to leave it alone. Removed with everything in it when the
// holder goes.
class PrivateFolder
{
public:
    PrivateFolder(const QString &path, int fd) : m_path(path), m_fd(fd) {}
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_fd;
};

// The first of programFolder/TMP0 .. TMP99 that is absent, or present and held by no
// running copy (then emptied first), created and held. Null when none of them can be
// taken: "Nu pot scrie pe harddisk!".
std::unique_ptr<PrivateFolder> NewPrivateDir(const QString &programFolder);

// Removes the TMPn folders of programFolder that a killed copy left: held by no running
// copy and unchanged for a minute. A restore killed early leaves a whole unpacked database
// there otherwise, until the next restore.
void RemoveStalePrivateDirs(const QString &programFolder);

} // namespace backup
