#include "DataModule.h"

#include "CoreStatements.h"
#include "engine/dbf/FolderFiles.h"
#include "FixedPoint.h"
#include "IniFile.h"
#include "IniText.h"
#include "SettingsError.h"
#include "TableSchemas.h"

#include "engine/dbf/Cp1250.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Section of Vemora.set with the id counters, keyed by id column name. Each holds the next free
// id, not the last one used.
const QString IdSection = QStringLiteral("INDEX");
const QString MachineSection = QStringLiteral("77");

// Closes a query however the block that opened it ends.
class ClosesQuery
{
public:
    explicit ClosesQuery(engine::Query &query) : m_query(query) {}
    ~ClosesQuery() { m_query.close(); }
    ClosesQuery(const ClosesQuery &) = delete;
    ClosesQuery &operator=(const ClosesQuery &) = delete;

private:
    engine::Query &m_query;
};

QString readText(const QString &path, const QString &section, const QString &key)
{
    // A missing key reads as empty text, the same as a key stored empty.
    return cp1250::decode(core::IniFile(path).value(section, key).value_or(QByteArray()));
}

void requireWholeNumber(const QString &text, const char *what)
{
    // Guards values that go into a statement unquoted. Up to 18 digits always fit a qint64, whose
    // largest value has 19; "-5" and "007" pass, while "", "+5" and "1.5" do not.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!whole.match(text).hasMatch())
        throw std::invalid_argument(std::string(what) +
                                    " is not a whole number: " + text.toStdString());
}

} // namespace

DataModule::DataModule(engine::Session &session)
    : m_session(session), m_sx(std::make_unique<engine::Query>(session)),
      m_check(std::make_unique<engine::Query>(session)),
      m_largest(std::make_unique<engine::Query>(session))
{
}

DataModule::~DataModule() = default;

QString DataModule::localWorkstationUser()
{
    QString user = QStringLiteral("Unknown");
    // Uses the effective user. An account without an entry or with an empty name gives "Unknown",
    // so the log's user text is never just the host name.
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        user = QString::fromLocal8Bit(entry->pw_name);
    return QSysInfo::machineHostName() + QStringLiteral(" - ") + user;
}

QString DataModule::tablePath(const QString &fileName) const
{
    return DataFolder + QLatin1Char('/') + fileName;
}

QString DataModule::quotedTable(const QString &fileName) const
{
    return QLatin1Char('"') + tablePath(fileName) + QLatin1Char('"');
}

QString DataModule::tablePath(const core::tables::TableDef &table) const
{
    return tablePath(core::tables::fileName(table));
}

QString DataModule::quotedTable(const core::tables::TableDef &table) const
{
    return quotedTable(core::tables::fileName(table));
}

// ---- settings file of the database folder

QString DataModule::settingsPath() const
{
    return engine::folderfiles::resolve(tablePath(QStringLiteral("Vemora.set")));
}

QString DataModule::ReadSetting(const QString &section, const QString &key) const
{
    return readText(settingsPath(), section, key);
}

qint64 DataModule::ReadSettingNumber(const QString &section, const QString &key) const
{
    return core::fixedpoint::parse(
        core::IniFile(settingsPath()).value(section, key).value_or(QByteArray()));
}

void DataModule::WriteSetting(const QString &section, const QString &key, const QString &text)
{
    writableSettings().setValue(section, key, cp1250::encode(text));
}

void DataModule::WriteSettingNumber(const QString &section, const QString &key, qint64 fixed)
{
    writableSettings().setValue(section, key, core::fixedpoint::format(fixed));
}

qint64 DataModule::ReadCounter(const QString &section, const QString &key) const
{
    const qint64 value = ReadSettingNumber(section, key);
    // A zero counter counts as one, as in NextIds. This only looks: nothing is reserved, and two
    // callers can get the same value, so an id for a new record must come from NextId.
    return value == 0 ? core::fixedpoint::One : value;
}

QString DataModule::ReadCounterText(const QString &section, const QString &key) const
{
    return QString::fromLatin1(core::fixedpoint::format(ReadCounter(section, key)));
}

bool DataModule::holdsAnyTable() const
{
    for (const core::tables::TableDef &table : core::tables::all()) {
        if (m_session.tables().exists(tablePath(table)))
            return true;
    }
    return false;
}

QString DataModule::settingsDamage() const
{
    if (!holdsAnyTable())
        return {};
    const QString path = settingsPath();
    QString what;
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        what = QStringLiteral("Fisierul de setari %1 lipseste, desi baza de date are tabele.");
    } else {
        bool readable = false;
        try {
            const files::File file = files::File::openRegular(path, O_RDONLY | O_NOFOLLOW);
            readable = file.isOpen() && core::IniText(file.readAll()).isSettingsText();
        } catch (const files::FileError &) {
        }
        if (readable)
            return {};
        what = QStringLiteral("Fisierul de setari %1 este deteriorat.");
    }
    return what.arg(path) +
           QStringLiteral(" Parola de administrator nu poate fi verificata: restaurati baza de "
                          "date dintr-o salvare sau stabiliti o parola noua (vemora-admin "
                          "password).");
}

core::IniFile DataModule::writableSettings() const
{
    if (const QString damage = settingsDamage(); !damage.isEmpty())
        throw core::SettingsError(damage);
    return core::IniFile(settingsPath());
}

QString DataModule::setDamagedSettingsAside()
{
    const QString path = settingsPath();
    QString aside;
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        aside = path + QStringLiteral(".deteriorat");
        try {
            files::renameFile(path, aside);
        } catch (const files::FileError &e) {
            throw core::SettingsError::unableToWrite(path, e);
        }
    }
    writeIdCounters(core::IniFile(path));
    return aside;
}

void DataModule::writeIdCounters(const core::IniFile &file)
{
    QStringList keys;
    QList<QByteArray> values;
    for (const core::tables::TableDef &table : core::tables::all()) {
        keys.append(table.idColumn);
        values.append(core::fixedpoint::format((largestId(table) + 1) * core::fixedpoint::One));
    }
    core::IniFile(file).update(IdSection, keys,
                               [&](const QString &key, const std::optional<QByteArray> &) {
                                   return values.at(keys.indexOf(key));
                               });
}

// ---- machine settings file

QString DataModule::machineSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vemora/Vemora.ini");
}

QString DataModule::ReadMachineSetting(const QString &key) const
{
    return readText(machineSettingsPath(), MachineSection, key);
}

void DataModule::WriteMachineSetting(const QString &key, const QString &text)
{
    const QString path = machineSettingsPath();
    try {
        files::makePrivateFolder(QFileInfo(path).absolutePath());
    } catch (const files::FileError &e) {
        throw core::SettingsError::unableToWrite(path, e);
    }
    core::IniFile(path).setValue(MachineSection, key, cp1250::encode(text));
}

// ---- id allocator

QString DataModule::NextId(const QString &key)
{
    return NextIds({key}).constFirst();
}

QStringList DataModule::NextIds(const QStringList &keys)
{
    // The tables are read before the settings lock is taken: a change holding its tables
    // while it waits for the lock to log itself must never be waited on by the lock's holder.
    QHash<QString, qint64> floors; // least id a table's counter may hand out, by key
    for (const QString &key : keys) {
        if (const core::tables::TableDef *table = core::tables::drawnBy(key))
            floors.insert(key.toUpper(), (largestId(*table) + 1) * core::fixedpoint::One);
    }
    QStringList ids;
    writableSettings().update(
        IdSection, keys, [&](const QString &key, const std::optional<QByteArray> &stored) {
            const QByteArray text = stored.value_or(QByteArray()).trimmed();
            const std::optional<qint64> read = core::fixedpoint::tryParse(text);
            const auto floor = floors.constFind(key.toUpper());
            if (!read && !text.isEmpty() && floor == floors.cend())
                throw core::SettingsError(
                    QStringLiteral("The counter %1 of %2 cannot be read").arg(key, settingsPath()));
            qint64 id = read.value_or(0);
            if (id == 0)
                id = core::fixedpoint::One;
            if (floor != floors.cend())
                id = std::max(id, *floor);
            if (id > std::numeric_limits<qint64>::max() - core::fixedpoint::One)
                throw core::SettingsError(
                    QStringLiteral("The counter %1 of %2 is exhausted").arg(key, settingsPath()));
            ids.append(QString::fromLatin1(core::fixedpoint::format(id)));
            return core::fixedpoint::format(id + core::fixedpoint::One);
        });
    return ids;
}

void DataModule::SetIdCounter(const QString &key, qint64 fixed)
{
    // Overwrites the counter and can also lower it, unlike raiseIdCounter; lowering it below an id
    // in use would hand that id out again.
    WriteSettingNumber(IdSection, key, fixed);
}

void DataModule::SyncIdCounters()
{
    namespace tables = core::tables;
    for (const tables::TableDef *table :
         {&tables::units(), &tables::employees(), &tables::contracts(), &tables::acts()})
        raiseIdCounter(table->idColumn, (largestId(*table) + 1) * core::fixedpoint::One);
}

qint64 DataModule::largestId(const core::tables::TableDef &table)
{
    if (!m_session.tables().exists(tablePath(table)))
        return 0;
    engine::Query &query = *m_largest;
    query.setSql(core::statements::maxOf(table.idColumn, quotedTable(table)));
    ClosesQuery closes(query);
    query.open();
    return query.isEmpty() ? 0 : std::llround(query.value(QStringLiteral("MAX1")).toNumber());
}

void DataModule::raiseIdCounter(const QString &key, qint64 atLeast)
{
    // Another workstation may hold an id it has drawn but not inserted yet, so the counter
    // is only ever raised; the comparison happens under the settings lock, like NextId.
    writableSettings().update(IdSection, key, [&](const std::optional<QByteArray> &stored) {
        const qint64 current = core::fixedpoint::parse(stored.value_or(QByteArray()));
        return core::fixedpoint::format(std::max(current, atLeast));
    });
}

// ---- table upkeep

void DataModule::CreateTables()
{
    // The settings file comes before the first table, so that a folder with tables and
    // without settings is always one that lost them.
    if (!holdsAnyTable() && !QFileInfo::exists(settingsPath()))
        writeIdCounters(core::IniFile(settingsPath()));
    for (const QString &name : core::tables::creationOrder()) {
        const core::tables::TableDef &table = core::tables::byName(name);
        if (m_session.tables().exists(tablePath(table.createdFile)))
            continue;
        Sx().setSql(core::tables::createStatement(table, quotedTable(table.createdFile)));
        Sx().execSql();
    }
}

void DataModule::PackTable(const QString &path)
{
    m_session.tables().pack(path);
}

void DataModule::inOneChange(
    std::initializer_list<std::reference_wrapper<const core::tables::TableDef>> changed,
    const std::function<void()> &statements)
{
    inOneChange(core::tables::TableList(changed), statements);
}

void DataModule::inOneChange(const core::tables::TableList &changed,
                             const std::function<void()> &statements)
{
    QStringList paths;
    for (const core::tables::TableDef &table : changed)
        paths.append(tablePath(table));
    m_session.begin(paths);
    try {
        statements();
        m_session.commit();
    } catch (...) {
        m_session.rollback();
        throw;
    }
}

// ---- action log

void DataModule::AddLog(const QString &text)
{
    // The id is drawn before the insert, so a failed insert leaves a gap in the numbering but
    // never a repeated id.
    AddLog(text, NextId(core::tables::actionLog().idColumn));
}

void DataModule::AddLog(const QString &text, const QString &id)
{
    const core::tables::TableDef &log = core::tables::actionLog();
    // Taken once, so that around midnight the date and the time still belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    Sx().setSql(core::statements::addLog(quotedTable(log), id, now.date(),
                                         now.time().toString(QStringLiteral("HH:mm:ss")), text,
                                         WorkstationUser));
    Sx().execSql();
}

void DataModule::PurgeLog()
{
    const core::tables::TableDef &table = core::tables::actionLog();
    const QString log = quotedTable(table);
    qint64 newest = 0;
    {
        Sx().setSql(core::statements::selectAll(log));
        // Closes the result at the end of this block, also on the early return, before the DELETE
        // is set on the same query.
        ClosesQuery closes(Sx());
        Sx().open();
        Sx().last();
        // A log with fewer than 1000 records is left as it is, whatever its ids are.
        if (Sx().recordCount() < 1000)
            return;
        // Read from the last record in table order, which holds the highest id as long as entries
        // are appended in id order.
        newest = Sx().asInteger(table.idColumn);
    }
    Sx().setSql(core::statements::purgeLog(log, newest));
    Sx().execSql();
}

// ---- act numbers

QString DataModule::CheckActNumber(const QString &unitId, const QString &actId, const QDate &date,
                                   const QString &number)
{
    // These three go into the statement as bare text, so they are checked before any SQL is built;
    // a bad value throws instead of reaching the engine.
    requireWholeNumber(unitId, "The unit id");
    requireWholeNumber(actId, "The act id");
    requireWholeNumber(number, "The act number");
    if (!date.isValid())
        throw std::invalid_argument("The act date is not a date");
    engine::Query &query = *m_check;
    query.setSql(core::statements::checkActNumber(quotedTable(core::tables::acts()), unitId, actId,
                                                  date, number));
    ClosesQuery closes(query);
    query.open();
    // An empty string means the number can be used. Otherwise only the first clashing act is
    // named, even when there are several.
    if (query.isEmpty())
        return QString();
    query.first();
    return QStringLiteral("Exista deja : ") + query.asString(QStringLiteral("TIPACT")) +
           QStringLiteral(" nr.") + query.asString(QStringLiteral("NRA")) + QStringLiteral(" / ") +
           query.asString(QStringLiteral("DATAA"));
}
