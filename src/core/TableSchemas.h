#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The five tables of a database folder and the statements that create them.
namespace core::tables {

struct TableDef
{
    QString name;        // "Unitati"
    QString createdFile; // the file name CREATE TABLE gives it: "Unitati.DBF"
    QString idColumn;    // the column drawn from the id allocator
    QStringList columns; // "IDUNIT DECIMAL(10,0)", in file order
};

// In list order: Unitati, Salariati, CIM, Acte, Log.
const std::vector<TableDef> &all();
const TableDef &byName(const QString &name); // throws std::out_of_range for another name

// The tables by what they hold, so that no caller spells a file name or an id column again.
const TableDef &units();
const TableDef &employees();
const TableDef &contracts();
const TableDef &acts();
const TableDef &actionLog();

// The table whose ids the counter of section "INDEX" named key hands out (matched without
// regard to case, as the settings file matches keys); nullptr for a counter of no table.
const TableDef *drawnBy(const QString &key);

// The order in which missing tables are created: Log, Unitati, Salariati, CIM, Acte.
QStringList creationOrder();

// The file a table is reached by everywhere else: name + ".dbf".
QString fileName(const TableDef &table);

// "CREATE TABLE " + the quoted path, then "(" + first column + ",", one column per line,
// the last one closed by ")".
QStringList createStatement(const TableDef &table, const QString &quotedPath);

} // namespace core::tables
