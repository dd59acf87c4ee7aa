#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

// The tables of a database folder and the statements that create them: the five that earlier
// installations and other programs know, whose columns never change, and the companions beside
// them that hold what the five have no column for.
//
// A companion is keyed by its table's id, carries the ids of the rows above it (as the five do,
// so that one condition clears a unit with everything under it), and has at most one row per
// row of its table. A row without its companion row reads as the companion's blank values, and
// every blank means "the default", so a database older than its companions reads as before.
namespace core::tables {

struct TableDef
{
    QString name;             // "Unitati"
    QString createdFile;      // the file name CREATE TABLE gives it: "Unitati.DBF"
    QString idColumn;         // the column drawn from the id allocator, or the key of a companion
    QStringList columns;      // "IDUNIT DECIMAL(10,0)", in file order
    QString companionOf = {}; // the table a companion stands beside; empty for the five
};

// The five, in list order: Unitati, Salariati, CIM, Acte, Log.
const std::vector<TableDef> &all();
// The companions, in list order: UnitatiX, CIMX, SalariatiX, ActeX.
const std::vector<TableDef> &companions();
// One of the five or a companion; throws std::out_of_range for another name.
const TableDef &byName(const QString &name);

// The tables by what they hold, so that no caller spells a file name or an id column again.
const TableDef &units();
const TableDef &employees();
const TableDef &contracts();
const TableDef &acts();
const TableDef &actionLog();
const TableDef &unitsX();
const TableDef &contractsX();
const TableDef &employeesX();
const TableDef &actsX();

// The table whose ids the counter of section "INDEX" named key hands out (matched without
// regard to case, as the settings file matches keys); nullptr for a counter of no table.
const TableDef *drawnBy(const QString &key);

using TableList = std::vector<std::reference_wrapper<const TableDef>>;

// The companions of a table (none for a companion).
TableList companionsOf(const TableDef &table);
// The tables given, each followed by its companions: what a delete of their rows must clear.
TableList withCompanions(std::initializer_list<std::reference_wrapper<const TableDef>> tables);
// Every table the database keeps, the five first: what upkeep (packing) goes over.
TableList everyTable();

// The order in which missing tables are created: Log, Unitati, Salariati, CIM, Acte, then the
// companions.
QStringList creationOrder();

// The file a table is reached by everywhere else: name + ".dbf".
QString fileName(const TableDef &table);

// "CREATE TABLE " + the quoted path, then "(" + first column + ",", one column per line,
// the last one closed by ")".
QStringList createStatement(const TableDef &table, const QString &quotedPath);

} // namespace core::tables
