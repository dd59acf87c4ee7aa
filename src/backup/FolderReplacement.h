#pragma once

#include "backup/Archive.h"

#include <QString>

// Replacing the files of a database folder while other programs may be using it, so that
// nobody sees or keeps a mixture of the old and the new files. The new files are staged in
// a hidden folder inside the database folder, every old and new file is held under its
// exclusive lock (an insert or a settings write under way ends first; the ones that wait
// go on in the new files), the old files are kept there under a second name, and a journal
// written before the first file moves marks the point from which the replacement is
// completed rather than undone, after a failure or a kill.
namespace backup {

struct Replacement
{
    QString folder;    // the folder whose files are replaced
    QString previous;  // receives the folder's files as they were (DataBAK); empty: not kept
    bool exact = true; // the folder then holds exactly the new files; false: others stay
};

// Puts the files (full paths) into r.folder under their own names, replacing each file
// whose name matches without regard to letter case. A failure puts every file back as it
// was and throws ArchiveError naming the file and the reason.
void ReplaceFolderFiles(const QStringList &files, const Replacement &r,
                        const core::Progress &progress = {});

enum class Interrupted
{
    None,      // nothing was interrupted, or another program is at it right now
    Completed, // the new files had begun to move in: they all are in now
    Undone,    // the folder was never touched: its files are as before
};

// Finds a replacement in folder that a kill interrupted and finishes it one way or the
// other; every program and tool working on a database folder calls this first. What the
// stage asks for is checked first: one that is no replacement of ours, or would reach past
// the folder, is set aside (files::setAside) and nothing of it is done (None). Its previous
// files go only to the DataBAK beside the folder or to ownPrevious, the one this caller's
// restores keep; a stage that names another place is carried out and then set aside with
// those files in it.
Interrupted FinishInterruptedReplacement(const QString &folder, const QString &ownPrevious = {});

} // namespace backup
