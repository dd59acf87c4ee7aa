#include "DatabaseFolder.h"

#include "CommandTable.h"

#include "backup/FolderUpkeep.h"

#include "files/FileError.h"
#include "files/Files.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace admin {

QString folderArgument(const QString &argument)
{
    if (argument.isEmpty())
        throw CommandError(QStringLiteral("an empty folder name"));
    if (argument.contains(QLatin1Char('"')))
        throw CommandError(QStringLiteral("a folder name with a double quote cannot be used: ") +
                           argument);
    return QDir::cleanPath(QDir(argument).absolutePath());
}

void reportInterruptedRestore(const QString &folder)
{
    // The scratch folders of restores and unpacks lie beside the folder.
    files::removeStaleTemporaries(QFileInfo(folder).absolutePath());
    QTextStream err(stderr);
    switch (backup::OpenDatabaseFolder(folder)) {
    case backup::Interrupted::None:
        return;
    case backup::Interrupted::Completed:
        err << "vemora-admin: an interrupted restore of " << folder << " was completed\n";
        return;
    case backup::Interrupted::Undone:
        err << "vemora-admin: an interrupted restore of " << folder
            << " was undone; its files are as they were before it\n";
        return;
    }
}

DatabaseFolder::DatabaseFolder(const QString &argument, Mode mode)
{
    const QString folder = folderArgument(argument);
    // A folder that is there may be a network database: it keeps what its owner gave it.
    if (mode == Mode::Create && !QFileInfo(folder).isDir()) {
        try {
            files::makePrivateFolder(folder);
        } catch (const files::FileError &e) {
            throw CommandError(
                QStringLiteral("cannot create the folder %1: %2").arg(folder, e.reason()));
        }
    }
    if (!QFileInfo(folder).isDir())
        throw CommandError(QStringLiteral("no such folder: ") + folder);
    reportInterruptedRestore(folder);
    m_data.DataFolder = m_data.LocalDataFolder = folder;
    m_data.WorkstationUser = DataModule::localWorkstationUser();
}

} // namespace admin
