// A save and a restore of an office-scale database folder next to gzip on the same files in
// the same run. Ours is the whole automatic save (scratch copy, tables detached, archive
// written on every core, scratch removed) and the unpacking of that archive into an empty
// folder. gzip gets one process for all files, working on fresh copies (-9 to compress, -d to
// expand), so it pays no start-up per file; it compresses on one core. pigz -9 compresses the
// same copies on as many cores as ours uses.

#include "engine/OfficeData.h"
#include "framework/Bench.h"

#include "backup/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace {

void copyFolder(const QString &from, const QString &to, const QString &suffix = {})
{
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(QDir::Files);
    for (const QString &name : names) {
        if (!name.endsWith(suffix))
            continue;
        const QString target = to + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(from + QLatin1Char('/') + name, target))
            throw std::runtime_error("cannot copy " + name.toStdString());
    }
}

void run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + tool.readAllStandardError().toStdString());
}

QStringList filesOf(const QString &folder, const QString &suffix)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (name.endsWith(suffix))
            files.append(folder + QLatin1Char('/') + name);
    }
    return files;
}

qint64 bytesOf(const QStringList &files)
{
    qint64 total = 0;
    for (const QString &file : files)
        total += QFileInfo(file).size();
    return total;
}

} // namespace

VEMORA_BENCH(backup, 40)
{
    const officedata::Paths paths = officedata::prepare(ctx.cacheFolder(), ctx.scale());
    QTemporaryDir work(ctx.cacheFolder() + QStringLiteral("/backup-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error("no work folder for the backup case");
    const QString data = work.path() + QStringLiteral("/Data");
    copyFolder(paths.dbfFolder, data, QStringLiteral(".dbf"));
    if (!QFile::copy(QStringLiteral(VEMORA_BENCH_COR_DBF), data + QStringLiteral("/Cor.dbf")))
        throw std::runtime_error("the occupation table is missing; build vemora_cor_dbf");
    const QString windows = work.path() + QStringLiteral("/Windows");
    const QString archive = work.path() + QStringLiteral("/office.slr");
    QStringList sources;
    backup::IncarcaFisiere(data, &sources);

    const double ours = ctx.median([&] {
        if (backup::AutoSave(data, windows, archive) != backup::SaveOutcome::Saved)
            throw std::runtime_error("the save did not complete");
    });
    // Right after ours: on a shared machine the load drifts over the minutes that the runs on
    // one core take.
    const QString pz = work.path() + QStringLiteral("/pigz");
    const QString cores = QString::number(std::max(1u, std::thread::hardware_concurrency()));
    const double pigz9 = ctx.median(
        [&] {
            run(QStringLiteral("pigz"), QStringList{QStringLiteral("-9"), QStringLiteral("-f"),
                                                    QStringLiteral("-p"), cores} +
                                            filesOf(pz, ".dbf"));
        },
        [&] {
            QDir(pz).removeRecursively();
            copyFolder(data, pz);
        });
    const QString serialArchive = work.path() + QStringLiteral("/serial.slr");
    const double serial = ctx.median([&] { backup::CompressFiles(sources, serialArchive, {}, 1); });

    const QString gz = work.path() + QStringLiteral("/gz");
    const double gzip9 = ctx.median(
        [&] {
            run(QStringLiteral("gzip"),
                QStringList{QStringLiteral("-9"), QStringLiteral("-f")} + filesOf(gz, ".dbf"));
        },
        [&] {
            QDir(gz).removeRecursively();
            copyFolder(data, gz);
        });
    ctx.compare(QStringLiteral("backup"), ours, gzip9);
    ctx.compare(QStringLiteral("backup-pigz"), ours, pigz9);
    ctx.figure(QStringLiteral("backup-one-thread"), serial);
    ctx.line(QStringLiteral("backup-bytes %1 files %2 archive %3 gzip9 %4")
                 .arg(sources.size())
                 .arg(bytesOf(sources))
                 .arg(QFileInfo(archive).size())
                 .arg(bytesOf(filesOf(gz, ".gz"))));

    const QString unpacked = work.path() + QStringLiteral("/Unpacked");
    const double restore = ctx.median(
        [&] {
            if (backup::OpenArchive(archive, unpacked))
                throw std::runtime_error("the archive did not unpack");
        },
        [&] {
            QDir(unpacked).removeRecursively();
            QDir().mkpath(unpacked);
        });
    const QString packed = work.path() + QStringLiteral("/gz-packed");
    copyFolder(gz, packed, QStringLiteral(".gz"));
    const double gunzip = ctx.median(
        [&] {
            run(QStringLiteral("gzip"),
                QStringList{QStringLiteral("-d"), QStringLiteral("-f")} + filesOf(gz, ".gz"));
        },
        [&] {
            QDir(gz).removeRecursively();
            copyFolder(packed, gz);
        });
    ctx.compare(QStringLiteral("restore"), restore, gunzip);
}
