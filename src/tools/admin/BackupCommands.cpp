// Backup archives of a database folder.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "backup/Archive.h"
#include "backup/FolderReplacement.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Temporary.h"
#include "files/TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>

#include <QTextStream>

#include <cstdio>
#include <memory>

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

// A scratch folder in parent, removed however the command ends; what killed commands left
// there goes first.
std::unique_ptr<files::TemporaryFolder> scratchFolderIn(const QString &parent)
{
    files::removeStaleTemporaries(parent);
    try {
        return std::make_unique<files::TemporaryFolder>(parent);
    } catch (const files::FileError &e) {
        throw CommandError(QStringLiteral("cannot make a scratch folder: ") + e.text());
    }
}

// The same save as the program's: a scratch copy of the folder, its tables detached from their
// index files, the archive written under a temporary name and renamed over FILE.
void save(const QStringList &args, QTextStream &)
{
    const DatabaseFolder folder(args[0], Mode::MustExist);
    const QString target = QFileInfo(args[1]).absoluteFilePath();
    // The scratch copy refuses an empty folder too; say what is really wrong.
    QStringList files;
    if (!backup::IncarcaFisiere(folder.path(), &files))
        throw CommandError(QStringLiteral("%1 holds no file to save").arg(folder.path()));
    const auto scratch = scratchFolderIn(QDir::tempPath());
    QStringList notSaved;
    switch (backup::AutoSave(folder.path(), scratch->path(), target, {}, nullptr, &notSaved)) {
    case backup::SaveOutcome::Saved:
        for (const QString &message : std::as_const(notSaved))
            QTextStream(stderr) << "vemora-admin: " << message << '\n';
        return;
    case backup::SaveOutcome::NoScratchCopy:
        throw CommandError(QStringLiteral("cannot copy %1 to a scratch folder").arg(folder.path()));
    case backup::SaveOutcome::NothingToSave:
        throw CommandError(QStringLiteral("%1 holds no file to save").arg(folder.path()));
    }
}

QString existingArchive(const QString &argument)
{
    const QString archive = QFileInfo(argument).absoluteFilePath();
    if (!QFileInfo(archive).isFile())
        throw CommandError(QStringLiteral("no such archive: ") + archive);
    return archive;
}

// Unpacks into a fresh folder beside DIR first, so a damaged archive leaves DIR as it was;
// only a complete unpack replaces the files of DIR of the same names, all together.
void unpack(const QStringList &args, QTextStream &)
{
    const QString archive = existingArchive(args[0]);
    const QString target = folderArgument(args[1]);
    if (!QFileInfo(target).isDir()) {
        try {
            files::makePrivateFolder(target);
        } catch (const files::FileError &e) {
            throw CommandError(
                QStringLiteral("cannot create the folder %1: %2").arg(target, e.reason()));
        }
    }
    reportInterruptedRestore(target);
    const auto scratch = scratchFolderIn(QFileInfo(target).absolutePath());
    // Apart from the folder's own lock file, which is no part of the archive.
    const QString unpackedInto = scratch->path() + QStringLiteral("/archive");
    files::makePrivateFolder(unpackedInto);
    QStringList unpacked;
    QString problem;
    if (!backup::DecompressFiles(archive, unpackedInto, {}, &problem) ||
        !backup::IncarcaFisiere(unpackedInto, &unpacked))
        throw CommandError(
            QStringLiteral("%1 is damaged or not an archive%2; %3 is unchanged")
                .arg(archive, problem.isEmpty() ? QString() : ": " + problem, target));
    try {
        backup::ReplaceFolderFiles(unpacked, {target, QString(), false});
    } catch (const files::FileError &e) {
        throw CommandError(QStringLiteral("%1; %2 is unchanged").arg(e.text(), target));
    }
}

// The program's restore: DIR then holds exactly the archive's files, and its files as they
// were go to DataBAK beside it.
void restore(const QStringList &args, QTextStream &out)
{
    const QString target = folderArgument(args[0]);
    if (!QFileInfo(target).isDir())
        throw CommandError(QStringLiteral("no such folder: ") + target);
    const QString archive = existingArchive(args[1]);
    reportInterruptedRestore(target);
    const QString beside = QFileInfo(target).absolutePath();
    // A temporary folder rather than a TMPn: one a killed restore left is swept by the next
    // run on the folder.
    const auto scratch = scratchFolderIn(beside);
    const QString unpackedInto = scratch->path() + QStringLiteral("/archive");
    files::makePrivateFolder(unpackedInto);
    const QString previous = beside + QStringLiteral("/DataBAK");
    QString problem;
    if (!backup::RestoreDatabase(archive, unpackedInto, target, previous, {}, &problem)) {
        if (problem.isEmpty())
            problem = archive + QStringLiteral(" is damaged, empty or not an archive");
        throw CommandError(problem + QStringLiteral("; ") + target +
                           QStringLiteral(" is unchanged"));
    }
    out << "restored " << target << " from " << archive << "; its files as they were are in "
        << previous << '\n';
}

const CommandRegistration registrations[] = {
    CommandRegistration{{"backup",
                         {"DIR", "FILE.slr"},
                         "save every file of DIR into the archive FILE.slr",
                         30,
                         &save}},
    CommandRegistration{{"unpack",
                         {"FILE.slr", "DIR"},
                         "unpack the archive FILE.slr into DIR (created when missing); a "
                         "damaged archive changes nothing",
                         31,
                         &unpack}},
    CommandRegistration{{"restore",
                         {"DIR", "FILE.slr"},
                         "replace DIR by the archive FILE.slr, as the program's restore does: "
                         "DIR then holds exactly its files, the previous ones go to DataBAK "
                         "beside DIR",
                         32,
                         &restore}},
};

} // namespace

} // namespace admin
