#include "TableSchemas.h"

#include <stdexcept>

namespace core::tables {

const std::vector<TableDef> &all()
{
    static const std::vector<TableDef> tables = {
        {"Unitati",
         "Unitati.DBF",
         "IDUNIT",
         {"IDUNIT DECIMAL(10,0)", "NUMEU CHAR(40)", "ADRESAU CHAR(80)", "LOCU CHAR(32)",
          "JUDU CHAR(32)", "TELU CHAR(32)", "RJ CHAR(24)", "CF CHAR(13)", "REPREZ CHAR(32)"}},
        {"Salariati",
         "Salariati.DBF",
         "IDSAL",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "NUME CHAR(40)", "LOC CHAR(32)",
          "ADRESA CHAR(80)", "JUD CHAR(32)", "TEL CHAR(32)", "TIPCI CHAR(4)", "CISERIA CHAR(6)",
          "CINR CHAR(12)", "CIELIB CHAR(40)", "CIDATA DATE", "CNP CHAR(13)", "PMSERIA CHAR(6)",
          "PMNR CHAR(12)", "PMDATA DATE"}},
        {"CIM",
         "CIM.dbf",
         "IDCIM",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "IDCIM DECIMAL(10,0)", "NRC DECIMAL(10,0)",
          "DATAC DATE", "CIMC DECIMAL(6,0)", "DATASTART DATE", "DATASTOP DATE",
          "NRLUNI DECIMAL(6,0)", "FUNCTIA CHAR(50)", "COR CHAR(10)", "CIMH DECIMAL(6,0)",
          "OREZI DECIMAL(6,0)", "ORESAPT DECIMAL(6,0)", "ZILECON DECIMAL(6,0)",
          "SALAR DECIMAL(10,2)"}},
        {"Acte",
         "Acte.dbf",
         "IDACT",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "IDACT DECIMAL(10,0)",
          "IDCIM DECIMAL(10,0)", "NRA DECIMAL(10,0)", "DATAA DATE", "TIPACT CHAR(16)",
          "OBS1 CHAR(250)", "OBS2 CHAR(250)", "OBS3 CHAR(250)", "OBS4 CHAR(250)", "TIPDEC CHAR(12)",
          "DATASTOP DATE"}},
        {"Log",
         "LOG.DBF",
         "IDLOG",
         {"IDLOG DECIMAL(10,0)", "DATAL DATE", "ORA CHAR(12)", "ACTIUNE CHAR(120)",
          "UTILIZATOR CHAR(16)"}},
    };
    return tables;
}

const std::vector<TableDef> &companions()
{
    static const std::vector<TableDef> tables = {
        // Legal form (FORMAJ: SRL, SA, PFA, II, IF, ASOCIATIE, FUNDATIE, INSTITUTIE), the
        // representative's capacity, the collective agreement, how and on which day salaries
        // are paid, the notice periods a contract takes unless it says otherwise (working days);
        // the user the online register's API knows the employer by (never its password).
        {"UnitatiX",
         "UnitatiX.dbf",
         "IDUNIT",
         {"IDUNIT DECIMAL(10,0)", "FORMAJ CHAR(12)", "CALITATE CHAR(40)", "CCMNR CHAR(20)",
          "CCMDATA DATE", "CCMLOC CHAR(60)", "PLATA CHAR(40)", "ZIPLATA DECIMAL(2,0)",
          "PREAVC DECIMAL(3,0)", "PREAVD DECIMAL(3,0)", "APIUSER CHAR(60)"},
         "Unitati"},
        // Probation (days), the place of work (LOCTIP 0 the seat, 1 the address in LOCMUNCA,
        // 2 no fixed place, TRANSPORT then what the employer provides), the daily hours and
        // what the schedule says beyond them, the notice periods, the allowances; for the online
        // register the contract type, the norm, how the working time is spread, the COR
        // edition and the date the contract was entered.
        {"CIMX",
         "CIMX.dbf",
         "IDCIM",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "IDCIM DECIMAL(10,0)",
          "PROBA DECIMAL(3,0)",   "LOCTIP DECIMAL(1,0)", "LOCMUNCA CHAR(120)",
          "TRANSPORT CHAR(80)",   "ORAINC CHAR(5)",      "ORASF CHAR(5)",
          "PROGRAM CHAR(120)",    "PREAVC DECIMAL(3,0)", "PREAVD DECIMAL(3,0)",
          "SPORURI CHAR(250)",    "TIPCTR CHAR(50)",     "NORMA CHAR(30)",
          "REPTIMP CHAR(20)",     "REPMUNCA CHAR(16)",   "INTERVAL CHAR(16)",
          "CORVER DECIMAL(6,0)",  "DATACONS DATE"},
         "CIM"},
        // What the online register names apart: the surname and the first names, citizenship,
        // country of domicile, the kind of identity document as the register lists it, and the
        // locality as its SIRUTA code.
        {"SalariatiX",
         "SalariatiX.dbf",
         "IDSAL",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "NUMEF CHAR(40)", "PRENUME CHAR(40)",
          "CETATEAN CHAR(40)", "TARADOM CHAR(40)", "TIPACTID CHAR(40)", "SIRUTA DECIMAL(6,0)"},
         "Salariati"},
        // What an additional act changes and from which date (DELA): the salary, the hours, the
        // function and its COR code, the end date; a decision's legal ground as the register
        // lists it (TEMEI); a suspension's foreseen end (SUSPSF) and the day it ended (SUSPINC).
        {"ActeX",
         "ActeX.dbf",
         "IDACT",
         {"IDUNIT DECIMAL(10,0)", "IDSAL DECIMAL(10,0)", "IDCIM DECIMAL(10,0)",
          "IDACT DECIMAL(10,0)", "DELA DATE", "SALAR DECIMAL(10,2)", "OREZI DECIMAL(6,0)",
          "ORESAPT DECIMAL(6,0)", "FUNCTIA CHAR(50)", "COR CHAR(10)", "DATASTOP DATE",
          "TEMEI CHAR(30)", "SUSPSF DATE", "SUSPINC DATE"},
         "Acte"},
    };
    return tables;
}

const TableDef &byName(const QString &name)
{
    for (const std::vector<TableDef> *list : {&all(), &companions()}) {
        for (const TableDef &table : *list) {
            if (table.name == name)
                return table;
        }
    }
    throw std::out_of_range("no such table: " + name.toStdString());
}

const TableDef &units()
{
    return byName(QStringLiteral("Unitati"));
}

const TableDef &employees()
{
    return byName(QStringLiteral("Salariati"));
}

const TableDef &contracts()
{
    return byName(QStringLiteral("CIM"));
}

const TableDef &acts()
{
    return byName(QStringLiteral("Acte"));
}

const TableDef &actionLog()
{
    return byName(QStringLiteral("Log"));
}

const TableDef *drawnBy(const QString &key)
{
    for (const TableDef &table : all()) {
        if (table.idColumn.compare(key, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

const TableDef &unitsX()
{
    return byName(QStringLiteral("UnitatiX"));
}

const TableDef &contractsX()
{
    return byName(QStringLiteral("CIMX"));
}

const TableDef &employeesX()
{
    return byName(QStringLiteral("SalariatiX"));
}

const TableDef &actsX()
{
    return byName(QStringLiteral("ActeX"));
}

TableList companionsOf(const TableDef &table)
{
    TableList found;
    for (const TableDef &companion : companions())
        if (companion.companionOf == table.name)
            found.emplace_back(companion);
    return found;
}

TableList withCompanions(std::initializer_list<std::reference_wrapper<const TableDef>> tables)
{
    TableList list;
    for (const TableDef &table : tables) {
        list.emplace_back(table);
        for (const TableDef &companion : companionsOf(table))
            list.emplace_back(companion);
    }
    return list;
}

TableList everyTable()
{
    TableList list(all().begin(), all().end());
    list.insert(list.end(), companions().begin(), companions().end());
    return list;
}

QStringList creationOrder()
{
    QStringList order{"Log", "Unitati", "Salariati", "CIM", "Acte"};
    for (const TableDef &companion : companions())
        order.append(companion.name);
    return order;
}

QString fileName(const TableDef &table)
{
    return table.name + QStringLiteral(".dbf");
}

QStringList createStatement(const TableDef &table, const QString &quotedPath)
{
    QStringList lines{QStringLiteral("CREATE TABLE ") + quotedPath};
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == table.columns.size() - 1;
        lines << (first ? QStringLiteral("(") : QString()) + table.columns[i] +
                     (last ? QStringLiteral(")") : QStringLiteral(","));
    }
    return lines;
}

} // namespace core::tables
