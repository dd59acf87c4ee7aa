#include "backup/Archive.h"

#include "backup/BlockCompressor.h"
#include "backup/FolderReplacement.h"

#include "core/FixedPoint.h"
#include "core/IniFile.h"
#include "core/SettingsError.h"
#include "core/TableSchemas.h"
#include "engine/dbf/FolderFiles.h"
#include "files/OpenFileLimit.h"
#include "files/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace backup {
namespace {

// Stops the progress window however the step ends.
struct ProgressStep
{
    ProgressStep(const core::Progress &shown, const QString &caption) : progress(shown)
    {
        progress.doStart(caption);
    }
    ~ProgressStep() { progress.doStop(); }
    const core::Progress &progress;
};

// Open files beside those of the restore: the program's own and the engine's.
constexpr long kSpareFiles = 64;

// Ids drawn since the archive was made may still be in use (a window showing them, an insert
// under way on another workstation): the restored counters never go below the folder's own,
// so that no id is handed out twice. A folder or an archive without readable settings keeps
// what it has; an archive without a settings file gets none.
void carryIdCountersForward(const QString &dataFolder, const QString &restored)
{
    const QString settings = QStringLiteral("/Vemora.set");
    const QString target = engine::folderfiles::resolve(restored + settings);
    if (!QFileInfo(target).isFile())
        return;
    const core::IniFile live(engine::folderfiles::resolve(dataFolder + settings));
    QStringList keys;
    QList<qint64> reached;
    // (read before the replacement locks the folder: an id drawn in between is covered by the
    // allocator's rule once its row is written)
    for (const core::tables::TableDef &table : core::tables::all()) {
        try {
            const std::optional<qint64> counter = core::fixedpoint::tryParse(
                live.value(QStringLiteral("INDEX"), table.idColumn).value_or(QByteArray()));
            if (counter) {
                keys.append(table.idColumn);
                reached.append(*counter);
            }
        } catch (const core::SettingsError &) {
        }
    }
    if (keys.isEmpty())
        return;
    core::IniFile(target).update(
        QStringLiteral("INDEX"), keys,
        [&](const QString &key, const std::optional<QByteArray> &stored) {
            const qint64 own =
                core::fixedpoint::tryParse(stored.value_or(QByteArray())).value_or(0);
            return core::fixedpoint::format(std::max(own, reached.at(keys.indexOf(key))));
        });
}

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
        carryIdCountersForward(dataFolder, scratch);
        ReplaceFolderFiles(files, {dataFolder, previousFolder, true}, progress);
    } catch (const std::exception &e) {
        if (problem)
            *problem = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace backup
