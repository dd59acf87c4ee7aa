// Commands on the tables of a database folder.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "app/CarriedFiles.h"
#include "core/TableSchemas.h"

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

// What a local start does to its folder before the windows open.
void init(const QStringList &args, QTextStream &out)
{
    // Create makes a missing folder; the other commands in this file pass MustExist and refuse
    // one. args[0] can be indexed without a check because main has matched the argument count
    // against the registration before run is called.
    DatabaseFolder folder(args[0], Mode::Create);
    DataModule &data = folder.data();
    // Only reports. It has to run before CreateTables, because exists can tell which tables are
    // missing only until they have been made.
    for (const QString &name : core::tables::creationOrder()) {
        const core::tables::TableDef &table = core::tables::byName(name);
        if (!data.session().tables().exists(data.tablePath(table.createdFile)))
            out << "creating " << data.tablePath(table.createdFile) << '\n';
    }
    data.CreateTables();
    for (const QString &path : app::ExtractMissing(data, app::CarriedFile::Folder::Data))
        out << "writing " << path << '\n';
    data.PurgeLog();
    // Comes after CreateTables because the counters are set from the tables, which must be there
    // by then.
    data.SyncIdCounters();
}

void nextId(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    out << folder.data().NextId(args[1]) << '\n';
}

void log(const QStringList &args, QTextStream &)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    folder.data().AddLog(args[1]);
}

// In the order the entries were appended, which is the table's record order.
void history(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    printRows(folder.data(),
              {QStringLiteral("SELECT IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR FROM ") +
               folder.data().quotedTable(core::tables::actionLog())},
              out);
}

void pack(const QStringList &args, QTextStream &)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    DataModule &data = folder.data();
    for (const core::tables::TableDef &table : core::tables::everyTable())
        data.PackTable(
            data.session().tables().resolve(data.tablePath(core::tables::fileName(table))));
}

const CommandRegistration registrations[] = {
    CommandRegistration{
        {"init",
         {"DIR"},
         "create DIR and its missing tables, Cor.dbf and templates, trim the action "
         "log, set the id counters from the tables",
         10,
         &init}},
    CommandRegistration{{"next-id",
                         {"DIR", "KEY"},
                         "allocate one id from the counter KEY (IDUNIT, IDSAL, IDCIM, IDACT, "
                         "IDLOG) and print it",
                         11,
                         &nextId}},
    CommandRegistration{{"log", {"DIR", "TEXT"}, "append TEXT to the action log", 12, &log}},
    CommandRegistration{{"history",
                         {"DIR"},
                         "print the action log, oldest first: id, date, time, action, user, "
                         "separated by tabs",
                         13,
                         &history}},
    CommandRegistration{{"pack", {"DIR"}, "remove deleted records from every table", 14, &pack}},
};

} // namespace

} // namespace admin
