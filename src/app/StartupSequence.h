#pragma once

#include "app/Clock.h"
#include "backup/Archive.h"

#include <QString>
#include <QStringList>

class DataModule;

namespace app {

// What the start-up sequence shows and asks of the windows around it. The start-up window
// implements it; the sequence itself holds no widget.
class StartupView
{
public:
    virtual ~StartupView() = default;

    virtual void setStep(const QString &text) = 0; // the step label
    virtual void setBarMaximum(int maximum) = 0;
    virtual void setBarPosition(int position) = 0;
    virtual void setModeText(const QString &text) = 0; // second panel of the main status bar
    virtual void setMainCaption(const QString &caption) = 0;
    // The administration window loads its values; in network work it shows the folder.
    virtual void loadSettings() = 0;
    virtual void showServerFolder(const QString &folder) = 0;
    virtual core::Progress progress() = 0;
    virtual void pump() = 0; // lets pending window events run between steps
};

struct StartupOptions
{
    QStringList arguments; // the command line without the program itself
    QString programPath;   // started by the desktop entry of backup files
    Clock clock = systemClock();
};

// Decides the work mode and brings the database folder into shape, in the fixed order of a
// start: folders, machine settings, backup file or network folder, a check that the settings
// file was not lost (the start ends, telling the administrator to restore the database or
// set a new password, when a folder with tables has none it can read), administration values,
// then, for local work and work inside a backup file, tables, log trimming, carried files,
// the weekly pack and the id counters; last the version and the main caption.
//
// Engine and file errors are not caught: they stop the sequence where they happen and reach
// the application's error report.
class StartupSequence
{
public:
    enum class Outcome
    {
        Run, // hand over to the main window
        End, // a message said why the program cannot go on
    };

    StartupSequence(DataModule &data, StartupView &view, StartupOptions options);

    Outcome run();

    // Whole weeks from 30.12.1899 to the moment, the day's fraction included before
    // truncating: the count changes every Saturday at 00:00.
    static qint64 weeksSinceEpoch(const QDateTime &moment);

private:
    bool setFolders();
    bool openBackupFile();
    void chooseServer();
    // A restore of the database folder that a kill interrupted is finished, and the user told
    // which way, before anything reads the tables.
    void reportInterruptedRestore();
    void upkeep();
    void weeklyPack();
    // Replaces the templates still as an earlier version shipped them and keeps, for the
    // administration window to tell once, the names of those the user edited.
    void noteNewModels();
    bool refuseQuoted(const QString &path, const QString &title, const QString &what);

    DataModule &m_data;
    StartupView &m_view;
    StartupOptions m_options;
};

} // namespace app
