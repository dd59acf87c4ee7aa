#pragma once

#include <QString>

// What the program learns about the computer and the user it runs for.
namespace app {

// The login name of the user running the program; empty when the system does not give it.
QString loginName();

// The per-user folder under the system's temporary folder that holds the temporary work
// folders (TEMP/DIRn for a backup file, Temp/GMTn for scratch copies, report files).
QString windowsFolder();

// The program's own per-user data folder, holding Data, TEMP and the carried icon.
QString programFolder();

} // namespace app
