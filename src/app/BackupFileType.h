#pragma once

#include <QString>

// The desktop's knowledge of backup files ("*.slr", any letter case): a MIME type, a desktop
// entry that opens them with this program, and their icons. The package installs them
// system-wide; a copy run from its build tree registers itself in the user's data folder
// (XDG_DATA_HOME) instead, where an installed copy writes nothing, since a user's entry would
// hide the package's and outlive it.
namespace app {

// Brings the user's registration in line with the copy at programPath: removes a registration
// whose entry starts a program that no longer exists, or this copy when it is installed (an
// earlier version wrote one from anywhere; it would hide the package's entry and outlive an
// uninstall), then, when programPath lies in a build tree, writes what is missing
// (RegisterBackupExtension). Failures are ignored: the association is a convenience, the
// program works without it.
void UpdateUserRegistration(const QString &programPath);

// Writes whichever of the user's files is missing: mime/packages/vemora-slr.xml,
// applications/vemora.desktop (starting programPath) and the hicolor icons; then runs
// update-mime-database and update-desktop-database when they are installed. Returns true
// when something was written.
bool RegisterBackupExtension(const QString &programPath);

// Removes the user's registration when its desktop entry is one this program writes (it opens
// backup files) and starts a program path that no longer exists, as after a build tree was
// moved or deleted, or the same program as installedProgram. Returns true when it removed
// something.
bool RemoveStaleRegistration(const QString &installedProgram = {});

// True when programPath is a program built and left in a CMake build tree (bin/ beside the
// tree's CMakeCache.txt), as opposed to an installed one.
bool runsFromBuildTree(const QString &programPath);

// The desktop entry's Exec value for programPath with a file argument: the path quoted by
// the desktop entry rules when it holds anything but plain path characters.
QString desktopExecLine(const QString &programPath);

// The program path of an Exec value desktopExecLine wrote; empty for any other form.
QString programOfExecLine(const QString &exec);

} // namespace app
