#include "backup/Archive.h"

#include "backup/BlockCompressor.h"
#include "backup/FolderReplacement.h"

#include "files/OpenFileLimit.h"
#include "files/OutputTarget.h"

#include <QDir>
#include <QFile>

namespace backup {
namespace {

// Stops the progress window however the step ends.
struct ProgressStep
{
    ProgressStep(const core::Progress &progress, const QString &caption) : progress(progress)
    {
        progress.doStart(caption);
    }
    ~ProgressStep() { progress.doStop(); }
    const core::Progress &progress;
};

// Open files beside those of the restore: the program's own and the engine's.
constexpr long kSpareFiles = 64;

struct RemoveOnExit
{
    ~RemoveOnExit() { DelDir(folder); }
    QString folder;
};

} // namespace

SaveOutcome AutoSave(const QString &dataFolder, const QString &windowsFolder, const QString &target,
                     const core::Progress &progress, QString *problem, QStringList *notSaved)
{
    files::refuseOutput(target, {dataFolder});
    // The earlier archive at target is kept until the new one is complete.
    QStringList sources;
    IncarcaFisiere(dataFolder, &sources, notSaved);
    RefuseUnarchivable(sources);
    RemoveOnExit removeScratch;
    // Compresses the copy while it is made; stopped before the copy is removed.
    BlockCompressor compressor;
    {
        ProgressStep step(progress, QStringLiteral("Pregatesc datele..."));
        removeScratch.folder = CopyToScratch(dataFolder, windowsFolder, problem, &compressor);
    }
    const QString &scratch = removeScratch.folder;
    if (scratch.isEmpty())
        return SaveOutcome::NoScratchCopy;
    QStringList files;
    if (!IncarcaFisiere(scratch, &files))
        return SaveOutcome::NothingToSave;
    DetachTables(files);
    compressor.releaseFirstBlocks();
    // Detaching removed the index files from the copy.
    IncarcaFisiere(scratch, &files);
    ProgressStep step(progress, QStringLiteral("Salvez datele..."));
    // Freeing a copy's pages takes a while for a large table: it overlaps the compression of
    // the tables after it. Whatever is left goes with the folder.
    CompressFiles(files, target, progress, compressor,
                  [](const QString &copy) { QFile::remove(copy); });
    return SaveOutcome::Saved;
}

bool OpenArchive(const QString &archive, const QString &folder, const core::Progress &progress)
{
    ProgressStep step(progress, QStringLiteral("Deschid baza de date..."));
    return !DecompressFiles(archive, folder, progress);
}

bool RestoreDatabase(const QString &archive, const QString &scratch, const QString &dataFolder,
                     const QString &previousFolder, const core::Progress &progress,
                     QString *problem)
{
    RemoveOnExit removeScratch{scratch};
    try {
        bool unpacked;
        {
            ProgressStep step(progress, QStringLiteral("Desfac baza de date..."));
            unpacked = DecompressFiles(archive, scratch, progress, problem);
        }
        QStringList files;
        if (!unpacked || !IncarcaFisiere(scratch, &files))
            return false;
        // The replacement holds the folder's files and the archive's open at once.
        const long held = files.size() + QDir(dataFolder).count() + kSpareFiles;
        if (!files::allowOpenFiles(held)) {
            if (problem)
                *problem = QStringLiteral("O restaurare tine deschise deodata %1 fisiere, iar "
                                          "sistemul permite doar %2.")
                               .arg(held)
                               .arg(files::openFileLimit());
            return false;
        }
        ReplaceFolderFiles(files, {dataFolder, previousFolder, true}, progress);
    } catch (const std::exception &e) {
        if (problem)
            *problem = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace backup
