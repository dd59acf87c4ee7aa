#include "app/AutomaticCopy.h"

#include "app/AppInfo.h"
#include "core/DataModule.h"
#include "ui/TErori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace app {

QString nextCopyName(const QString &folder, const QDate &day)
{
    const QString stem = folder + u'/' + day.toString(QStringLiteral("ddMMyyyy")) + u'_';
    // Takes the lowest free number: with "_0" and "_1" present for the day, the name ends in
    // "_2.slr".
    for (int n = 0;; ++n) {
        const QString name = stem + QString::number(n) + u'.' + kBackupExtension;
        if (!QFileInfo::exists(name))
            return name;
    }
}

bool canWrite(const QString &file)
{
    QFile probe(file);
    // A missing file is created and removed again, so the test leaves nothing behind. An existing
    // one is opened ReadWrite, since WriteOnly alone would empty it.
    if (!probe.exists()) {
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        return probe.remove();
    }
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    // The folder must accept new files too; QTemporaryFile deletes this one when it goes out of
    // scope.
    QTemporaryFile beside(QFileInfo(file).absolutePath() + QStringLiteral("/.vemora-XXXXXX"));
    return beside.open();
}

CopyResult WriteAutomaticCopy(DataModule &data, const QString &backupFolder, const QDate &today,
                              const core::Progress &progress)
{
    QString target = data.OpenedBackup;
    if (target.isEmpty()) {
        QDir().mkpath(backupFolder);
        target = nextCopyName(backupFolder, today);
    }
    if (!canWrite(target)) {
        TErori::Mesaj(QStringLiteral("Salvare"),
                      QStringLiteral("Nu pot scrie in ") + target + QStringLiteral("!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return CopyResult::NotWritable;
    }
    QStringList files;
    QStringList notSaved;
    backup::IncarcaFisiere(data.DataFolder, &files, &notSaved);
    for (const QString &message : std::as_const(notSaved))
        data.AddLog(message);
    const backup::SaveOutcome outcome =
        backup::AutoSave(data.DataFolder, data.WindowsFolder, target, progress);
    if (outcome == backup::SaveOutcome::NoScratchCopy) {
        TErori::Mesaj(QStringLiteral("Salvare"), QStringLiteral("Nu pot scrie pe harddisk!!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return CopyResult::NotSaved;
    }
    if (outcome != backup::SaveOutcome::Saved)
        return CopyResult::NotSaved;
    // The work folder of a backup file goes only once its content is safe in the file.
    if (!data.OpenedBackup.isEmpty())
        backup::DelDir(data.ProgramFolder);
    return CopyResult::Written;
}

void DeleteHelpDocuments(const QString &programFolder)
{
    // Results of remove are ignored, so documents that are absent do no harm.
    QFile::remove(programFolder + QStringLiteral("/Manual.pdf"));
    for (int k = 1; k <= 7; ++k)
        QFile::remove(programFolder + QStringLiteral("/Pop") + QString::number(k) +
                      QStringLiteral(".pdf"));
}

} // namespace app
