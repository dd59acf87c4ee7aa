#pragma once

#include <QString>

// What the program learns about the computer and the user it runs for.
namespace app {

// The user's private work folder inside the program folder: the temporary work folders
// (TEMP/DIRn for a backup file, Temp/GMTn for scratch copies, report files) and the running
// copy's socket. Never a predictable name in the shared temporary folder, where another user
// could make it first; the memory-backed runtime folder is too small for copies of the
// database. Whoever uses it makes it with files::makePrivateFolder, which refuses a folder
// another user made.
QString windowsFolder();

// The program's own per-user data folder, holding Data, TEMP and the carried icon.
QString programFolder();

} // namespace app
