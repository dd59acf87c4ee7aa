#pragma once

#include "backup/ArchiveNames.h"
#include "core/Progress.h"
#include "files/FileError.h"

#include <QString>
#include <QStringList>

#include <functional>

// Backup archives of a database folder (extension "slr") and the folder operations around
// them. GUI-free: the backup window, the automatic copy at exit and the start-up on a backup
// file all call these.
//
// Archive layout, all integers 32-bit signed little-endian: the entry count, then per file
// the name length, the bare name in code page 1250, the uncompressed size and one zlib
// stream at level 9 holding the file's bytes. Empty files are not stored. Entries are
// written sorted by name so that the same folder always gives the same bytes.
namespace backup {

// A file error while writing or unpacking, with a text fit for the error report: the file
// layer's own, so that its failures need no translation here.
using ArchiveError = files::FileError;

class BlockCompressor;

// Whether a file name is no part of the database: a temporary file of a write, a table's
// journal or kept orders, a transaction's marker, or bookkeeping that was found untrustworthy
// and set aside.
bool isScratch(const QString &fileName);

// Full paths of the folder's non-empty regular files, hidden ones included, sorted by name,
// scratch files left out, and those whose names no archive may hold (ArchiveNames.h) too:
// leftOut, when given, gets one message for each of these. False (and an empty list) when a
// file cannot be opened or none is found.
bool IncarcaFisiere(const QString &folder, QStringList *files, QStringList *leftOut = nullptr);

// Copies the folder's non-empty files into a fresh scratch folder windowsFolder/Temp/GMTn
// (n from 0 to 99, the first that is absent or can be removed). Empty when no scratch folder
// can be made, the source lists nothing, or a file fails to copy (no partial copy remains;
// problem names the file and the reason). Each file is copied under its shared lock, so the
// copy is the whole file between two writes; the program's temporary files stay behind, and
// a file renamed over or removed since the listing is taken as it is then. A compressor
// given is told of each copy as it is written, a table's first block held for its detaching.
QString CopyToScratch(const QString &source, const QString &windowsFolder,
                      QString *problem = nullptr, BlockCompressor *compressor = nullptr);

// Removes the folder with everything in it. True when nothing is left at the path; false for
// a path that is not a folder.
bool DelDir(const QString &folder);

// Renames (moves) a folder; false when the system refuses, e.g. across file systems.
bool RenameFolder(const QString &from, const QString &to);

// Detaches every listed file whose extension is ".dbf" in any letter case from its
// production index (engine::detachIndex): byte 28 := 0, the ".mdx" beside it deleted.
void DetachTables(const QStringList &files);

// Writes the archive of the listed files (full paths, as IncarcaFisiere gives them) to
// target. The archive is written under a temporary name beside target and renamed into
// place at the end, so a failure never leaves a partial file and keeps an earlier archive.
// Each stream is compressed at level 9 in blocks on several threads at once (threads <= 0:
// every core), within a fraction of a percent of a single pass; the bytes do not depend on
// the number of threads. Throws ArchiveError, also for a list that breaks the rule of the
// names (ArchiveNames.h) or holds more than kMaxEntries files.
void CompressFiles(const QStringList &files, const QString &target,
                   const core::Progress &progress = {}, int threads = 0);
// The same with the blocks of a compressor that saw the files written (CopyToScratch), the
// same bytes; every file must have ended in it at its present size. archived is called with
// each file once its entry is written and nothing reads the file any more.
void CompressFiles(const QStringList &files, const QString &target, const core::Progress &progress,
                   BlockCompressor &compressor,
                   const std::function<void(const QString &path)> &archived = {});

// Unpacks every entry into folder. Returns true when every entry was unpacked, false when
// one failed: the archive cannot be read, its count is not positive or above kMaxEntries, an entry
// is truncated, its name breaks the rule of the names (ArchiveNames.h) or differs from an earlier
// one only in letter case, its stream is damaged or holds fewer or more bytes than its size;
// problem, when given, then says what is wrong where a user can act on it (a count, a name), and is
// left empty otherwise. Unpacking stops at the failed entry; earlier entries stay. Each entry is
// written under a temporary name and renamed into place once complete, so nothing is written
// outside folder and no partial entry is left. Throws ArchiveError when folder cannot be
// written.
[[nodiscard]] bool DecompressFiles(const QString &archive, const QString &folder,
                                   const core::Progress &progress = {}, QString *problem = nullptr);

// Throws ArchiveError for a list no archive can hold: more than kMaxEntries files, or a file
// of 2 GiB or more (the archive stores sizes in 32 bits), which it names.
void RefuseUnarchivable(const QStringList &files);

enum class SaveOutcome
{
    Saved,         // target holds the archive of the folder
    NoScratchCopy, // no scratch copy could be made: "Nu pot scrie pe harddisk!!"
    NothingToSave, // the folder holds no non-empty file; target untouched
};

// The whole save of a database folder: scratch copy, tables detached on the copy, archive
// written to target, scratch copy removed whatever the outcome. A file too large for the
// archive, or more files than it holds, are refused before anything is copied; a file whose
// name no archive may hold is left out, and notSaved, when given, gets its message
// ("Fisierul ... nu a fost salvat: numele lui ..."). An existing target is replaced only by a
// complete archive. Throws ArchiveError when writing fails; problem says why no scratch copy
// could be made, when known.
[[nodiscard]] SaveOutcome AutoSave(const QString &dataFolder, const QString &windowsFolder,
                                   const QString &target, const core::Progress &progress = {},
                                   QString *problem = nullptr, QStringList *notSaved = nullptr);

// Unpacks a backup file into folder at start-up; entries before a failed one stay. Returns
// true when an entry failed. The progress window is stopped also when this throws.
[[nodiscard]] bool OpenArchive(const QString &archive, const QString &folder,
                               const core::Progress &progress = {});

// True when the folder of a chosen archive path is the database folder or the local one:
// "Nu puteti salva aici!". Letter case, a trailing separator, "." and ".." steps and links
// do not hide the folder.
bool IsDatabaseFolderTarget(const QString &target, const QString &dataFolder,
                            const QString &localDataFolder);

// The restore of a database folder once the user agreed and a scratch folder was taken:
// unpacks the archive into scratch; when that succeeded and gave at least one file, the
// database folder is made to hold exactly those files, and its files as they were go to
// previousFolder (DataBAK), replacing an earlier one (FolderReplacement.h: under the files'
// locks, all or nothing, also across a kill). The scratch folder is removed in every case.
// Every file of the folder and of the archive is held open at once: the process's limit of
// open files is raised for them, and a restore it cannot hold is refused before the folder
// is touched. The restored id counters never go below the folder's own, so that no id drawn
// before the restore is handed out again. True when the database was replaced. False when the
// folder is as it was: the archive was unreadable, damaged or empty, or a file step failed; problem
// then says why when it is known (DecompressFiles).
[[nodiscard]] bool RestoreDatabase(const QString &archive, const QString &scratch,
                                   const QString &dataFolder, const QString &previousFolder,
                                   const core::Progress &progress = {}, QString *problem = nullptr);

} // namespace backup
