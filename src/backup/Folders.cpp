#include "backup/Archive.h"

#include "backup/ArchiveNames.h"
#include "backup/BlockCompressor.h"
#include "backup/FileLocks.h"

#include "engine/dbf/EngineError.h"
#include "engine/dbf/IndexFile.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/KeptOrders.h"
#include "engine/dbf/TableStore.h"
#include "files/Bookkeeping.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>

namespace backup {

namespace {

// The files the detaching changes.
bool isTable(const QString &file)
{
    return file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive);
}

// The scratch copy is read back as it is written and removed as it is archived; a killed
// save's copy is removed by the next one. It need not outlive a crash, so it goes unflushed:
// flushing a whole database only to delete it would cost more than the copy itself.
void copyUnflushed(const files::File &in, const QString &to, BlockCompressor *compressor)
{
    files::File out = files::File::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!out.isOpen())
        files::fail(QStringLiteral("Cannot create"), to);
    const int number = compressor ? compressor->add(to, isTable(to)) : -1;
    constexpr qsizetype kChunk = 1024 * 1024;
    for (qint64 at = 0;; at += kChunk) {
        const QByteArray chunk = in.readAt(at, kChunk);
        out.writeAt(at, chunk);
        if (chunk.size() < kChunk) {
            if (compressor)
                compressor->ended(number, at + chunk.size());
            break;
        }
        if (compressor)
            compressor->grew(number, at + chunk.size());
    }
    out.close();
}

} // namespace

bool isScratch(const QString &fileName)
{
    return files::isTemporaryName(fileName) || files::isSetAsideName(fileName) ||
           engine::Journal::isJournalName(fileName) || engine::Journal::isSetName(fileName) ||
           engine::KeptOrders::isKeptName(fileName);
}

bool IncarcaFisiere(const QString &folder, QStringList *files, QStringList *leftOut)
{
    files->clear();
    QStringList found;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // Sockets, pipes and devices are not data; opening a pipe would block. Temporary
        // files of writes under way or killed are no part of the database.
        if (!entry.isFile() || isScratch(entry.fileName()))
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            if (!file.exists())
                continue; // gone since the listing: a table removed, a pack's rename
            return false;
        }
        if (file.size() > 0)
            found.append(folder + QLatin1Char('/') + entry.fileName());
    }
    // A fixed order makes the archive of a folder reproducible, and decides which of two
    // names alike but for letter case goes in.
    std::sort(found.begin(), found.end());
    const QStringList unstorable = leaveOutUnstorable(found);
    if (leftOut)
        *leftOut = unstorable;
    if (found.isEmpty())
        return false;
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
    try {
        files::renameFile(from, to);
        return true;
    } catch (const files::FileError &) {
        return false;
    }
}

QString CopyToScratch(const QString &source, const QString &windowsFolder, QString *problem,
                      BlockCompressor *compressor)
{
    // Scratch copies hold the whole database: their user's alone.
    const QString temp = windowsFolder + QStringLiteral("/Temp");
    try {
        files::makePrivateFolder(temp);
    } catch (const files::FileError &) {
        return {};
    }
    QString scratch;
    for (int n = 0; n <= 99 && scratch.isEmpty(); ++n) {
        const QString candidate = temp + QStringLiteral("/GMT") + QString::number(n);
        if (!DelDir(candidate))
            continue;
        try {
            files::makePrivateFolder(candidate);
            scratch = candidate;
        } catch (const files::FileError &) {
        }
    }
    if (scratch.isEmpty())
        return {};
    QStringList files;
    bool copied = IncarcaFisiere(source, &files);
    for (const QString &file : std::as_const(files)) {
        if (!copied)
            break;
        const QString copy = scratch + QLatin1Char('/') + QFileInfo(file).fileName();
        try {
            // Under its shared lock, so that no write of ours is halfway through it; a file
            // renamed over it meanwhile is the one copied, one removed is left out.
            // A change a killed writer left half done is put back first.
            engine::TableStore::recoverUnfinished(file);
            readUnderSharedLock(
                file, [&](const files::File &in) { copyUnflushed(in, copy, compressor); });
        } catch (const std::runtime_error &e) {
            // the file layer's errors and the engine's, each with its text
            copied = false;
            if (problem)
                *problem = QString::fromUtf8(e.what());
        }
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
        if (isTable(file))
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
