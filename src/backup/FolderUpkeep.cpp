#include "backup/FolderUpkeep.h"

#include "engine/dbf/EngineError.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/TableStore.h"
#include "files/FileError.h"
#include "files/Temporary.h"

#include <QDir>

namespace backup {

Interrupted OpenDatabaseFolder(const QString &folder, const QString &ownPrevious)
{
    const Interrupted found = FinishInterruptedReplacement(folder, ownPrevious);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (isScratch(entry.fileName()))
            continue;
        try {
            engine::TableStore::recoverUnfinished(entry.filePath());
        } catch (const engine::EngineError &) {
            // One this user may not repair is left to the readers of that table, who say so.
        }
    }
    files::removeStaleTemporaries(folder);
    engine::Journal::removeStaleSets(folder);
    return found;
}

} // namespace backup
