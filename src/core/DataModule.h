#pragma once

#include "core/IniFile.h"
#include "core/TableSchemas.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

// What the start-up window owns for the whole program: the folder fields, the settings and
// id operations, the action log, the table upkeep and the shared statement runner Sx.
// GUI-free; TForm1 holds one, and the windows and the tools are given it.
//
// Paths use "/" and carry no trailing separator. Numbers read from settings are fixed-point
// values of ten-thousandths (1.0005 is 10005).
class DataModule
{
public:
    explicit DataModule(engine::Session &session);
    ~DataModule();

    engine::Session &session() { return m_session; }

    // Folder fields. Network work is DataFolder differing from LocalDataFolder.
    QString ProgramFolder;
    QString DataFolder;
    QString LocalDataFolder;
    QString WindowsFolder;
    QString OpenedBackup;
    QString WorkstationUser;
    // This computer's name + " - " + the login name ("Unknown" when there is none).
    static QString localWorkstationUser();
    bool AdminOpen = false;

    bool isNetworkWork() const { return DataFolder != LocalDataFolder; }
    // The folders no output of the program may be written into (files::refuseOutput).
    QStringList databaseFolders() const { return {DataFolder, LocalDataFolder}; }
    // DataFolder + "/" + fileName, and the same between double quotes for a statement.
    QString tablePath(const QString &fileName) const;
    QString quotedTable(const QString &fileName) const;
    // The same for one of the database's own tables, by its file name.
    QString tablePath(const core::tables::TableDef &table) const;
    QString quotedTable(const core::tables::TableDef &table) const;

    // The settings file DataFolder/Vemora.set (an existing file of that name in any letter
    // case counts). Refused writes throw core::SettingsError "Unable to write to <path>".
    QString settingsPath() const;
    QString ReadSetting(const QString &section, const QString &key) const;
    qint64 ReadSettingNumber(const QString &section, const QString &key) const;
    void WriteSetting(const QString &section, const QString &key, const QString &text);
    void WriteSettingNumber(const QString &section, const QString &key, qint64 fixed);
    qint64 ReadCounter(const QString &section, const QString &key) const; // 0 reads as 1
    // Why the settings file cannot be trusted, empty when it can. A folder that holds a table
    // and whose settings file is missing, no regular file, unreadable or no settings text has
    // lost its password and counters: that must never read as "no password". Every write of
    // the settings file throws SettingsError with this text while it is not empty.
    QString settingsDamage() const;
    // For a new administrator password over damaged settings: the damaged file goes aside as
    // Vemora.set.deteriorat (its path returned; empty when there was none) and a fresh one takes
    // its place, with the counters set from the tables.
    QString setDamagedSettingsAside();
    QString ReadCounterText(const QString &section, const QString &key) const; // "1", "15"

    // The machine settings file, section "77": Vemora/Vemora.ini in the user's configuration
    // folder.
    static QString machineSettingsPath();
    QString ReadMachineSetting(const QString &key) const;
    void WriteMachineSetting(const QString &key, const QString &text);

    // Id allocator over section "INDEX": read, increment and write under one lock shared with
    // every other process using the file, so no id is handed out twice. Returns the counter
    // (0 or absent taken as 1) in its shortest form and leaves it one higher. The counter of a
    // table's id column never hands out an id at or below the largest its table holds, however
    // the counter was set back (a restore, an older installation, a hand edit): such a
    // counter, or one that cannot be read, is taken up from the table's largest id + 1. A
    // counter of no table that cannot be read throws SettingsError.
    [[nodiscard]] QString NextId(const QString &key);
    // The same for several counters at once, in one write of the file (each write costs two
    // flushes): their ids in the order of keys. A counter that cannot be raised raises none.
    [[nodiscard]] QStringList NextIds(const QStringList &keys);
    void SetIdCounter(const QString &key, qint64 fixed);
    // Raises each table's counter to its largest id + 1; never lowers one, since an id drawn
    // by another workstation may not be in its table yet.
    void SyncIdCounters();
    // The largest id of the table's id column as it stands now, 0 for an empty or missing
    // table: a row must never be written under an id at or below it that the table holds.
    // Inside a transaction over the table it is the transaction's own picture.
    qint64 largestId(const core::tables::TableDef &table);

    // Table upkeep. CreateTables creates the missing tables, Log first, the companions last.
    void CreateTables();
    void PackTable(const QString &path);

    // Runs statements as one change of the named tables of DataFolder: an error or a kill
    // leaves them all as they were. Every register change (changes::RegisterChanges) writes
    // its rows and its log entry this way.
    void inOneChange(const core::tables::TableList &changed,
                     const std::function<void()> &statements);
    void
    inOneChange(std::initializer_list<std::reference_wrapper<const core::tables::TableDef>> changed,
                const std::function<void()> &statements);

    // Action log. Texts longer than their column keep their first characters; a double quote
    // (a name another program stored) becomes a blank, whichever caller logs it.
    void AddLog(const QString &text);
    // The entry under an id drawn beforehand with NextIds, together with another counter.
    void AddLog(const QString &text, const QString &id);
    void PurgeLog();

    // The act number register's order check; empty when the number fits. The ids and the
    // number must be whole numbers (std::invalid_argument otherwise).
    QString CheckActNumber(const QString &unitId, const QString &actId, const QDate &date,
                           const QString &number);

    engine::Query &Sx() { return *m_sx; }

private:
    void raiseIdCounter(const QString &key, qint64 atLeast);
    bool holdsAnyTable() const;
    // Every table's counter set to its largest id + 1, in one write of file.
    void writeIdCounters(const core::IniFile &file);
    core::IniFile writableSettings() const; // throws while settingsDamage() says why
    engine::Session &m_session;
    std::unique_ptr<engine::Query> m_sx;
    std::unique_ptr<engine::Query> m_check;   // the order check's own query
    std::unique_ptr<engine::Query> m_largest; // largestId's, so that Sx is left as it stands
};
