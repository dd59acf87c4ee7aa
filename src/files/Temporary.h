#pragma once

#include <QString>

// The names of the file layer's temporary files, in one place so that whoever lists a
// folder (a backup, a sweep) can tell them from the files the folder is for.
namespace files {

// A fresh name beside path for a file that will replace it: hidden, and unlike any table or
// settings name: ".NAME.PID-RANDOM.tmp".
QString temporaryName(const QString &path);

// Whether a bare file name is one of the program's temporary names, earlier versions'
// included.
bool isTemporaryName(const QString &fileName);

// Removes the temporary files in folder that nobody is writing: of the program's naming,
// regular files, not locked, and unchanged for a minute; and the temporary folders
// (TemporaryFolder.h) whose owner is gone, with all they hold. A folder is swept at most once a
// minute by one process. Failures are ignored: a sweep is tidying, not work the caller asked
// for.
void removeStaleTemporaries(const QString &folder);

} // namespace files
