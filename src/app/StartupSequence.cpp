#include "app/StartupSequence.h"

#include "app/AppInfo.h"
#include "app/BackupFileType.h"
#include "app/CarriedFiles.h"
#include "app/Formats.h"
#include "app/Workstation.h"
#include "backup/FolderUpkeep.h"
#include "backup/PrivateFolder.h"
#include "core/DataModule.h"
#include "core/FixedPoint.h"
#include "core/TableSchemas.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "rules/AdminRules.h"
#include "ui/SetAsideReport.h"
#include "ui/TErori.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace app {

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// The program's own folders hold personal codes: private to the user when made.
void makeFolder(const QString &path)
{
    try {
        files::makePrivateFolder(path);
    } catch (const files::FileError &) {
        // Replaces the file error with a message that names the folder.
        throw std::runtime_error("Nu pot crea dosarul " + path.toStdString() + " !");
    }
}

bool holdsAllTables(DataModule &data, const QString &folder)
{
    // Only the presence of the files is tested, not their content; a single absent table is enough
    // to reject the folder.
    for (const core::tables::TableDef &table : core::tables::all())
        if (!data.session().tables().exists(folder + u'/' + core::tables::fileName(table)))
            return false;
    return true;
}

} // namespace

StartupSequence::StartupSequence(DataModule &data, StartupView &view, StartupOptions options)
    : m_data(data), m_view(view), m_options(std::move(options))
{
}

// Weeks turn on Saturdays, because 30 December 1899 was one. For 5 March 2024 the day count is
// 45356, which gives week 6479, begun on Saturday 2 March.
qint64 StartupSequence::weeksSinceEpoch(const QDateTime &moment)
{
    // Whole days suffice: the fraction of the day never carries a day count over a multiple
    // of seven.
    return QDate(1899, 12, 30).daysTo(moment.date()) / 7;
}

StartupSequence::Outcome StartupSequence::run()
{
    m_data.WorkstationUser = DataModule::localWorkstationUser();
    m_data.AdminOpen = false;
    fixFormats();
    if (!setFolders())
        return Outcome::End;
    m_view.pump();

    m_data.WriteMachineSetting(QStringLiteral("CALE"), m_data.ProgramFolder);
    m_data.WriteMachineSetting(QStringLiteral("VER"), kVersionText);

    m_data.OpenedBackup.clear();
    const QString argument = m_options.arguments.value(0);
    if (!argument.isEmpty() && QFileInfo(argument).isFile()) {
        // Absolute, since the current folder changes to the work folder.
        m_data.OpenedBackup = QFileInfo(argument).absoluteFilePath();
    } else {
        try {
            UpdateUserRegistration(m_options.programPath);
        } catch (const std::exception &) {
            // The association is a convenience; the program works without it.
        }
    }

    if (!m_data.OpenedBackup.isEmpty() &&
        QFileInfo(m_data.OpenedBackup).suffix().toUpper() == kBackupExtension.toUpper()) {
        if (!openBackupFile())
            return Outcome::End;
    } else {
        m_data.OpenedBackup.clear();
        chooseServer();
    }
    reportInterruptedRestore();
    m_view.pump();
    // Before anything writes the settings file: a fresh one would hide the lost password.
    if (const QString damage = m_data.settingsDamage(); !damage.isEmpty()) {
        TErori::Mesaj(QStringLiteral("Pornire program"), damage, TErori::Kind::Error,
                      TErori::Button::OK);
        return Outcome::End;
    }

    m_view.loadSettings();
    if (m_data.isNetworkWork()) {
        m_view.showServerFolder(m_data.DataFolder);
        m_view.setModeText(QStringLiteral("Lucru in retea: ") + m_data.DataFolder);
    } else {
        upkeep();
    }
    ReportSetAside();

    m_data.WriteSettingNumber(kProduct, QStringLiteral("VER"), kVersion);
    m_view.setMainCaption(mainCaption());
    return Outcome::Run;
}

// The path is checked before any folder is made. LocalDataFolder keeps the local path when
// chooseServer later moves DataFolder to the server.
bool StartupSequence::setFolders()
{
    m_data.WindowsFolder = windowsFolder();
    m_data.ProgramFolder = programFolder();
    m_data.DataFolder = m_data.ProgramFolder + QStringLiteral("/Data");
    m_data.LocalDataFolder = m_data.DataFolder;
    if (refuseQuoted(m_data.ProgramFolder, QStringLiteral("Pornire program"),
                     QStringLiteral("Dosarul programului ")))
        return false;
    files::makePrivateFolder(m_data.WindowsFolder);
    makeFolder(m_data.DataFolder);
    return true;
}

// Unpacks the backup file into a work folder of its own and makes that folder both the program and
// the data location. A true result from OpenArchive means failure; the partial work folder is then
// removed and the start ends, leaving the backup file as it was.
bool StartupSequence::openBackupFile()
{
    const QString temp = m_data.WindowsFolder + QStringLiteral("/TEMP");
    QString work;
    // Takes the first number whose folder is absent or can be deleted. If DIR1 is left over and
    // cannot be removed, DIR2 is tried, and so on up to DIR99.
    for (int n = 1; n <= 99 && work.isEmpty(); ++n) {
        const QString candidate = temp + QStringLiteral("/DIR") + QString::number(n);
        if (!QFileInfo::exists(candidate) || backup::DelDir(candidate))
            work = candidate;
    }
    if (work.isEmpty()) {
        TErori::Mesaj(QStringLiteral("Deschidere Salvare"),
                      kCrlf + QStringLiteral("Nu pot scrie in ") + temp + QStringLiteral(" !"),
                      TErori::Kind::Error, TErori::Button::OK);
        return false;
    }
    if (refuseQuoted(work, QStringLiteral("Deschidere Salvare"),
                     QStringLiteral("Dosarul de lucru ")))
        return false;
    m_data.ProgramFolder = work;
    m_data.DataFolder = work + QStringLiteral("/Data");
    m_data.LocalDataFolder = m_data.DataFolder;
    makeFolder(m_data.DataFolder);

    // A damaged archive would give a partial database, and saving it on exit would
    // overwrite the user's file with less than it held: such a file is not worked in.
    if (backup::OpenArchive(m_data.OpenedBackup, m_data.DataFolder, m_view.progress())) {
        backup::DelDir(work);
        TErori::Mesaj(QStringLiteral("Deschidere Salvare"),
                      QStringLiteral("Salvarea ") + m_data.OpenedBackup + kCrlf +
                          QStringLiteral("nu poate fi citita sau este deteriorata!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return false;
    }
    QDir::setCurrent(m_data.ProgramFolder);
    m_view.setModeText(QStringLiteral("Salvare: ") + m_data.OpenedBackup);
    return true;
}

void StartupSequence::reportInterruptedRestore()
{
    backup::RemoveStalePrivateDirs(m_data.ProgramFolder);
    const backup::Interrupted found = backup::OpenDatabaseFolder(
        m_data.DataFolder, m_data.ProgramFolder + QStringLiteral("/DataBAK"));
    if (found == backup::Interrupted::None)
        return;
    TErori::Mesaj(QStringLiteral("Restaurare date"),
                  QStringLiteral("O restaurare a bazei de date a fost intrerupta.") + kCrlf +
                      (found == backup::Interrupted::Completed
                           ? QStringLiteral("Am dus-o la capat: datele sunt cele din salvare.")
                           : QStringLiteral("Am anulat-o: datele sunt cele de dinainte.")),
                  TErori::Kind::Information, TErori::Button::OK);
}

// A server that is refused or incomplete does not end the start: after the message DataFolder
// still names the local database, and the program goes on with that.
void StartupSequence::chooseServer()
{
    const QString server = m_data.ReadMachineSetting(QStringLiteral("SERVER"));
    if (server.isEmpty())
        return;
    if (refuseQuoted(server, QStringLiteral("Conectare server"), QStringLiteral("Baza de date ")))
        return;
    if (holdsAllTables(m_data, server)) {
        m_data.DataFolder = server;
        return;
    }
    TErori::Mesaj(QStringLiteral("Conectare server"),
                  QStringLiteral("Baza de date ") + server + kCrlf +
                      QStringLiteral("NU este accesibila sau este incompleta!") + kCrlf +
                      QStringLiteral("Verificati conexiunea si baza si reporniti programul!"),
                  TErori::Kind::Error, TErori::Button::OK);
}

void StartupSequence::upkeep()
{
    m_view.setStep(QStringLiteral("Verific baza de date ..."));
    m_view.setBarPosition(0);
    m_view.pump();
    m_data.CreateTables();
    m_data.PurgeLog();
    m_view.pump();
    ExtractModels(m_data);
    noteNewModels();
    CheckVersion(m_data);
    m_view.pump();
    weeklyPack();
    m_view.setModeText(m_data.OpenedBackup.isEmpty()
                           ? QStringLiteral("Lucru local.")
                           : QStringLiteral("Lucru in salvarea: ") +
                                 QFileInfo(m_data.OpenedBackup).fileName().toUpper() +
                                 QStringLiteral("."));
    m_data.SyncIdCounters();
}

void StartupSequence::noteNewModels()
{
    QStringList names;
    for (const QString &path : UpgradeModels(m_data))
        names << QFileInfo(path).fileName();
    const QString section = QStringLiteral("CONST");
    const QString kept = names.join(QStringLiteral(", "));
    // Told once: again only when the list changes.
    if (kept == m_data.ReadSetting(section, QLatin1String(admin::kToldModels)))
        return;
    m_data.WriteSetting(section, QLatin1String(admin::kNewModels), kept);
    if (kept.isEmpty())
        m_data.WriteSetting(section, QLatin1String(admin::kToldModels), QString());
}

void StartupSequence::weeklyPack()
{
    const auto tables = core::tables::everyTable();
    m_view.setBarMaximum(int(tables.size()));
    const qint64 week = weeksSinceEpoch(m_options.clock());
    const QString section = QStringLiteral("CONST");
    const QString key = QStringLiteral("LASTPACK");
    // The stored count is truncated to its whole part before comparing.
    if (m_data.ReadSettingNumber(section, key) / core::fixedpoint::One == week)
        return;
    // Written first: a pack that fails is not retried at every start of the week.
    m_data.WriteSettingNumber(section, key, week * core::fixedpoint::One);
    int done = 0;
    for (const core::tables::TableDef &table : tables) {
        m_data.PackTable(m_data.tablePath(core::tables::fileName(table)));
        m_view.setBarPosition(++done);
        m_view.pump();
    }
}

// Returns true when the path was refused and the user told, so callers must stop using it. The
// text in what opens the message and therefore ends with a space before the path.
bool StartupSequence::refuseQuoted(const QString &path, const QString &title, const QString &what)
{
    if (!path.contains(u'"'))
        return false;
    TErori::Mesaj(title,
                  what + path + kCrlf +
                      QStringLiteral("contine ghilimele (\") in cale: nu pot lucra acolo!"),
                  TErori::Kind::Error, TErori::Button::OK);
    return true;
}

} // namespace app
