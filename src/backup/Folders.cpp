#include "backup/Archive.h"

#include "engine/dbf/IndexFile.h"
#include "files/FileError.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace backup {

bool IncarcaFisiere(const QString &folder, QStringList *files)
{
    files->clear();
    QStringList found;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // Sockets, pipes and devices are not data; opening a pipe would block.
        if (!entry.isFile())
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        if (file.size() > 0)
            found.append(folder + QLatin1Char('/') + entry.fileName());
    }
    if (found.isEmpty())
        return false;
    // A fixed order makes the archive of a folder reproducible.
    std::sort(found.begin(), found.end());
    *files = found;
    return true;
}

bool DelDir(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir())
        return false;
    // Never through a link: a folder swapped for one mid-way must not take its target along.
    try {
        files::removeTree(folder);
    } catch (const files::FileError &) {
        return false;
    }
    return true;
}

bool RenameFolder(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

QString CopyToScratch(const QString &source, const QString &windowsFolder)
{
    const QString temp = windowsFolder + QStringLiteral("/Temp");
    if (!QDir().mkpath(temp))
        return {};
    QString scratch;
    for (int n = 0; n <= 99 && scratch.isEmpty(); ++n) {
        const QString candidate = temp + QStringLiteral("/GMT") + QString::number(n);
        if (DelDir(candidate) && QDir().mkdir(candidate))
            scratch = candidate;
    }
    if (scratch.isEmpty())
        return {};
    QStringList files;
    bool copied = IncarcaFisiere(source, &files);
    for (const QString &file : std::as_const(files)) {
        if (!copied)
            break;
        copied = QFile::copy(file, scratch + QLatin1Char('/') + QFileInfo(file).fileName());
    }
    // An incomplete copy would make an archive that silently lacks a table.
    if (!copied) {
        DelDir(scratch);
        return {};
    }
    return scratch;
}

void DetachTables(const QStringList &files)
{
    for (const QString &file : files) {
        if (file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
            engine::detachIndex(file);
    }
}

bool IsDatabaseFolderTarget(const QString &target, const QString &dataFolder,
                            const QString &localDataFolder)
{
    const auto forms = [](const QString &folder) {
        const QFileInfo info(folder);
        return QStringList{QDir::cleanPath(info.absoluteFilePath()), info.canonicalFilePath()};
    };
    const QStringList chosen = forms(QFileInfo(target).absolutePath());
    for (const QString &database : {dataFolder, localDataFolder}) {
        for (const QString &form : forms(database)) {
            for (const QString &candidate : chosen) {
                if (!form.isEmpty() && form.compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

} // namespace backup
