#pragma once

#include "files/File.h"

#include <QList>
#include <QString>

#include <sys/stat.h>

// The program's own bookkeeping (table journals, transaction markers, the restore's stage)
// lies in folders that other users may write: a member of an office's group can plant a file
// under any of its names. What is found there is input, checked before anything it says is
// done, and a file that fails is moved out of the way and reported instead of applied.
namespace files {

// Opens a bookkeeping file under that very name, never blocking: an invalid File with errno
// ENOENT when there is none, ELOOP when the name is a link or anything but a regular file.
File openBookkeeping(const QString &path, int flags);

// Whether everyone who may write a file in state found (its owner, its group when it is
// group-writable, everyone when it is world-writable) may also write subject: only then may
// what found says be done to subject. The bytes of a file say nothing of who wrote them.
bool writtenOnlyByWritersOf(const struct stat &found, const struct stat &subject);

struct SetAside
{
    QString path;    // where the file was found
    QString movedTo; // empty when it could not be moved
    QString reason;  // in English, as the engine's errors
};

// Moves the file or folder at path beside itself under a name that says it was refused
// ("NAME.rejected-XXXXXXXX"), so that it neither is applied nor stands in anyone's way, and
// keeps a notice for the user (takeSetAside). Never deletes it; never throws.
void setAside(const QString &path, const QString &reason);
bool isSetAsideName(const QString &fileName);

// The notices kept since the last call, oldest first: the tools print them, the program
// shows them.
QList<SetAside> takeSetAside();
// A notice as the tools print it: "PATH was set aside as NEW: REASON".
QString describe(const SetAside &notice);

} // namespace files
