#include "DatabaseFolder.h"

#include "CommandTable.h"

#include "files/FileError.h"
#include "files/Files.h"

#include <QDir>
#include <QFileInfo>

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

DatabaseFolder::DatabaseFolder(const QString &argument, Mode mode)
{
    const QString folder = folderArgument(argument);
    if (mode == Mode::Create) {
        try {
            files::makePrivateFolder(folder);
        } catch (const files::FileError &e) {
            throw CommandError(
                QStringLiteral("cannot create the folder %1: %2").arg(folder, e.reason()));
        }
    }
    if (!QFileInfo(folder).isDir())
        throw CommandError(QStringLiteral("no such folder: ") + folder);
    m_data.DataFolder = m_data.LocalDataFolder = folder;
    m_data.WorkstationUser = DataModule::localWorkstationUser();
}

} // namespace admin
