#pragma once

#include "engine/dbf/Value.h"

#include <QString>
#include <QStringList>

#include <vector>

// A deterministic office-scale database: 300 units, 6,000 employees, 9,000 contracts, 60,000
// acts and 1,001 log rows, each times a scale (an office grown N times), as dBASE tables
// written through the engine and as the same rows in an SQLite file with the indexes a
// careful user would add. Both are generated once per scale into a cache folder and reused
// while the generator's version is unchanged.
namespace officedata {

struct Column
{
    const char *name;
    const char *type; // as the creating statement writes it: DECIMAL(10,0), CHAR(40), DATE
};

struct TableSchema
{
    const char *name; // file name without ".dbf"
    std::vector<Column> columns;
};

const std::vector<TableSchema> &schemas();

// Rows per table, for picking parameters.
struct Counts
{
    int units;
    int employees;
    int contracts;
    int acts;
    int logRows;
};

Counts countsAt(int scale);

struct Paths
{
    QString dbfFolder;  // Unitati.dbf, Salariati.dbf, CIM.dbf, Acte.dbf, Log.dbf
    QString sqliteFile; // tables unitati, salariati, cim, acte, log
    Counts counts;
};

// Generates what is missing under folder for the scale; returns where the data lies.
Paths prepare(const QString &folder, int scale);

// Writes into folder the settings file an installation keeps beside its tables, which a copy
// of the office data lacks: tables without one make a damaged database, which no start opens.
void writeSettings(const QString &folder);

// The name of unit id (1..Units), as stored.
QString unitName(int id);

} // namespace officedata
