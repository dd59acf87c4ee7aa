#pragma once

#include "backup/Archive.h"

#include <QDate>
#include <QString>

class DataModule;

// The copy of the database written when the program closes.
namespace app {

// folder + "/" + ddMMyyyy + "_" + n + ".slr" with the smallest n from 0 up that names no
// existing file (05032024_0.slr, then 05032024_1.slr, ...).
QString nextCopyName(const QString &folder, const QDate &day);

// Whether file can be written without harming it: a missing file is created empty and
// removed again; an existing one (a backup file being rewritten) is opened for writing
// without truncation, and its folder must take a new file, since the archive is written
// beside it and renamed over it.
bool canWrite(const QString &file);

enum class CopyResult
{
    Written,     // the target holds the archive of the database folder
    NotWritable, // the write test failed and was reported
    NotSaved,    // no scratch copy could be made (reported), or nothing to save
};

// The closing steps once the user chose to keep a copy. The target is the backup file the
// program works in or the next free name in backupFolder (created when missing). A target
// that cannot be written is reported ("Salvare", "Nu pot scrie in <file>!"), and so is a
// save that found no scratch folder. A file whose name no archive may hold is left out, and
// the action log says so before the copy is taken, so that the copy holds the entry too.
// Inside a backup file the temporary work folder is removed once the file holds the new
// archive, never before. Archive errors propagate.
CopyResult WriteAutomaticCopy(DataModule &data, const QString &backupFolder, const QDate &today,
                              const core::Progress &progress);

// Removes the help documents Manual.pdf and Pop1.pdf to Pop7.pdf of the program folder.
void DeleteHelpDocuments(const QString &programFolder);

} // namespace app
