#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The one way the program writes, renames and removes files; every call that can fail goes
// through the hook table (Hooks.h) and throws FileError (FileError.h).
//
// What survives a kill of the process at any instant:
// - a file written by replaceFile or NewFile::commit, or moved by renameFile, is at its
//   name either wholly as before or wholly as written, never partly;
// - at most one temporary file of the layer's naming (Temporary.h) stays beside it, locked
//   by nobody; the next program that works on that folder removes it once it is a minute old.
// What survives a power loss, on a disk that honours flushes:
// - everything those calls returned from: the content is flushed before the rename and the
//   folder after it, so the new name and the new bytes are both on disk;
// - a removeFile that returned; a removeTree only as far as the system had flushed it;
// - bytes written in place (File::writeAt, the tables' appends) only after File::sync.
// A call that threw leaves the old file and no temporary file.
//
// Who may read what the program writes: files the program creates are its user's alone, and
// its folders too, except in a folder someone else set up for sharing (a network database
// folder), where new files get what its owner arranged and old files keep theirs.
namespace files {

enum class Permissions
{
    Private,       // 0600, whatever the folder holds: archives, documents, reports
    FolderDefault, // an existing file keeps its mode; a new one is 0600 in a folder only its
                   // owner may enter, else the system's default there (umask, default ACL)
};

// The mode to create a new file at path with (open applies the umask and a default ACL):
// 0600 for a private file or in a folder only its owner may enter, else 0666.
mode_t newFileMode(const QString &path, Permissions permissions);

// Writes bytes under a temporary name beside path, flushes them, sets the permissions,
// renames the file over path and flushes the folder.
void replaceFile(const QString &path, const QByteArray &bytes,
                 Permissions permissions = Permissions::FolderDefault);

// Copies the regular file from to to through a NewFile: to is replaced only by a complete,
// flushed copy.
void copyFile(const QString &from, const QString &to,
              Permissions permissions = Permissions::FolderDefault);

// Removes the file (or link) at path; false when there was none.
bool removeFile(const QString &path);

// Moves from to to, replacing to; durable once it returns.
void renameFile(const QString &from, const QString &to);

// Removes path and everything under it without ever following a link: a link anywhere in
// the tree, path itself included, is removed as a link. Nothing at path is not an error.
void removeTree(const QString &path);

// Makes path (and missing parents) a folder only its user may enter: 0700. An existing
// folder of the user keeps the permissions it was given (it may be shared on purpose); a
// link, a file, or a folder of another user in its place throws FileError.
void makePrivateFolder(const QString &path);

// Flushes a folder's entries (renames, new and removed names); a file system that cannot
// flush folders is not an error.
void syncFolder(const QString &folder);

// The folder part of path ("." for a bare name).
QString folderOf(const QString &path);

} // namespace files
