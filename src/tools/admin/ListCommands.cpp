// The rows of the register with the ids the other commands take.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "core/TableSchemas.h"

namespace admin {

namespace {

namespace tables = core::tables;

struct Listing
{
    const char *kind;
    const tables::TableDef &(*table)();
    // What a line shows after its id, from the table (A) and its employee (B).
    const char *columns;
    bool joinsEmployee;
};

const Listing kListings[] = {
    {"units", &tables::units, "A.NUMEU", false},
    {"employees", &tables::employees, "A.IDUNIT, A.NUME", false},
    {"contracts", &tables::contracts, "A.IDUNIT, A.IDSAL, A.NRC, A.DATAC, B.NUME", true},
    {"acts", &tables::acts, "A.IDUNIT, A.IDCIM, A.TIPACT, A.NRA, A.DATAA, B.NUME", true},
};

const Listing &chosenListing(const QString &kind)
{
    for (const Listing &listing : kListings)
        if (kind == QLatin1String(listing.kind))
            return listing;
    throw CommandError(QStringLiteral("list takes units, employees, contracts or acts, not ") +
                       kind);
}

void list(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    DataModule &data = folder.data();
    const Listing &listing = chosenListing(args[1]);
    const tables::TableDef &table = listing.table();
    QStringList statement{
        QStringLiteral("SELECT A.%1, %2").arg(table.idColumn, QLatin1String(listing.columns)),
        QStringLiteral("FROM ") + data.quotedTable(table) + QStringLiteral(" A")};
    if (listing.joinsEmployee)
        statement << QStringLiteral("JOIN ") + data.quotedTable(tables::employees()) +
                         QStringLiteral(" B ON A.IDSAL=B.IDSAL");
    if (args.size() > 2) {
        const QString unit = QString::number(idArgument(args[2]));
        if (!hasUnit(data, QStringLiteral("IDUNIT=") + unit))
            throw CommandError(QStringLiteral("no unit with IDUNIT ") + unit);
        statement << QStringLiteral("WHERE A.IDUNIT=") + unit;
    }
    statement << QStringLiteral("ORDER BY A.") + table.idColumn;
    printRows(data, statement, out);
}

const CommandRegistration registration{
    {"list",
     {"DIR", "KIND", "[IDUNIT]"},
     "print the units, employees, contracts or acts (KIND) of DIR, or of one unit, one a line "
     "with their ids and names, separated by tabs: units IDUNIT, name; employees IDSAL, IDUNIT, "
     "name; contracts IDCIM, IDUNIT, IDSAL, number, date, employee; acts IDACT, IDUNIT, IDCIM, "
     "kind, number, date, employee",
     16,
     &list}};

} // namespace

} // namespace admin
