// Backup archives of a database folder.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "backup/Archive.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Temporary.h"
#include "files/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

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
    // What a killed save left there goes first; this one's copy goes however it ends.
    files::removeStaleTemporaries(QDir::tempPath());
    std::optional<files::TemporaryFolder> scratch;
    try {
        scratch.emplace(QDir::tempPath());
    } catch (const files::FileError &e) {
        throw CommandError(QStringLiteral("cannot make a scratch folder: ") + e.text());
    }
    switch (backup::AutoSave(folder.path(), scratch->path(), target)) {
    case backup::SaveOutcome::Saved:
        return;
    case backup::SaveOutcome::NoScratchCopy:
        throw CommandError(QStringLiteral("cannot copy %1 to a scratch folder").arg(folder.path()));
    case backup::SaveOutcome::NothingToSave:
        throw CommandError(QStringLiteral("%1 holds no file to save").arg(folder.path()));
    }
}

// Unpacks into a fresh folder beside DIR first, so a damaged archive leaves DIR as it was;
// only a complete unpack moves its files into DIR, replacing files of the same names.
void unpack(const QStringList &args, QTextStream &)
{
    const QString archive = QFileInfo(args[0]).absoluteFilePath();
    if (!QFileInfo(archive).isFile())
        throw CommandError(QStringLiteral("no such archive: ") + archive);
    const QString target = folderArgument(args[1]);
    try {
        files::makePrivateFolder(target);
    } catch (const files::FileError &e) {
        throw CommandError(
            QStringLiteral("cannot create the folder %1: %2").arg(target, e.reason()));
    }
    QTemporaryDir scratch(QFileInfo(target).absolutePath() + QStringLiteral("/.unpack-XXXXXX"));
    if (!scratch.isValid())
        throw CommandError(QStringLiteral("cannot make a scratch folder beside ") + target);
    if (backup::DecompressFiles(archive, scratch.path()))
        throw CommandError(QStringLiteral("%1 is damaged or not an archive; %2 is unchanged")
                               .arg(archive, target));
    const QDir unpacked(scratch.path());
    const QStringList names = unpacked.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString destination = target + QLatin1Char('/') + name;
        try {
            files::renameFile(unpacked.filePath(name), destination);
        } catch (const files::FileError &e) {
            throw CommandError(QStringLiteral("cannot move the unpacked file to %1: %2")
                                   .arg(destination, e.reason()));
        }
    }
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
};

} // namespace

} // namespace admin
