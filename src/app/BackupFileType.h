#pragma once

#include <QString>

// The desktop's knowledge of backup files ("*.slr", any letter case): a MIME type, a desktop
// entry that opens them with this program, and their icons, all in the user's data folder
// (XDG_DATA_HOME). The same files are installed system-wide by the install rules; this is
// for a program that was only built or copied.
namespace app {

// Writes whichever of the user's files is missing: mime/packages/vemora-slr.xml,
// applications/vemora.desktop (starting programPath) and the two hicolor icons; then runs
// update-mime-database and update-desktop-database when they are installed. Returns true
// when something was written. A failure to write or to run the tools is ignored: the
// association is a convenience, the program works without it.
bool RegisterBackupExtension(const QString &programPath);

// The desktop entry's Exec value for programPath with a file argument: the path quoted by
// the desktop entry rules when it holds anything but plain path characters.
QString desktopExecLine(const QString &programPath);

} // namespace app
