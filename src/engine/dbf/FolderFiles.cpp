/*
 * Finds the files whose names match a given one in any letter case; resolve() lists the folder
 * only when the exact spelling does not exist.
 */
#include "engine/dbf/FolderFiles.h"

#include <QDir>
#include <QFileInfo>

namespace engine::folderfiles {

QStringList matches(const QString &path)
{
    const QFileInfo info(path);
    QStringList found;
    if (info.exists())
        found << path;
    const QDir folder = info.dir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // The exact spelling was added above and would otherwise be listed twice.
        if (name != info.fileName() && name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            found << folder.filePath(name);
    }
    return found;
}

QString resolve(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    const QStringList found = matches(path);
    return found.isEmpty() ? path : found.first();
}

} // namespace engine::folderfiles
