#include "TableSchemas.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace core::tables {

const std::vector<TableDef> &all()
{
    static const std::vector<TableDef> tables = {
        {u"Unitati"_s,
         u"Unitati.DBF"_s,
         u"IDUNIT"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"NUMEU CHAR(40)"_s, u"ADRESAU CHAR(80)"_s, u"LOCU CHAR(32)"_s,
          u"JUDU CHAR(32)"_s, u"TELU CHAR(32)"_s, u"RJ CHAR(24)"_s, u"CF CHAR(13)"_s,
          u"REPREZ CHAR(32)"_s}},
        {u"Salariati"_s,
         u"Salariati.DBF"_s,
         u"IDSAL"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"NUME CHAR(40)"_s,
          u"LOC CHAR(32)"_s, u"ADRESA CHAR(80)"_s, u"JUD CHAR(32)"_s, u"TEL CHAR(32)"_s,
          u"TIPCI CHAR(4)"_s, u"CISERIA CHAR(6)"_s, u"CINR CHAR(12)"_s, u"CIELIB CHAR(40)"_s,
          u"CIDATA DATE"_s, u"CNP CHAR(13)"_s, u"PMSERIA CHAR(6)"_s, u"PMNR CHAR(12)"_s,
          u"PMDATA DATE"_s}},
        {u"CIM"_s,
         u"CIM.dbf"_s,
         u"IDCIM"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"IDCIM DECIMAL(10,0)"_s,
          u"NRC DECIMAL(10,0)"_s, u"DATAC DATE"_s, u"CIMC DECIMAL(6,0)"_s, u"DATASTART DATE"_s,
          u"DATASTOP DATE"_s, u"NRLUNI DECIMAL(6,0)"_s, u"FUNCTIA CHAR(50)"_s, u"COR CHAR(10)"_s,
          u"CIMH DECIMAL(6,0)"_s, u"OREZI DECIMAL(6,0)"_s, u"ORESAPT DECIMAL(6,0)"_s,
          u"ZILECON DECIMAL(6,0)"_s, u"SALAR DECIMAL(10,2)"_s}},
        {u"Acte"_s,
         u"Acte.dbf"_s,
         u"IDACT"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"IDACT DECIMAL(10,0)"_s,
          u"IDCIM DECIMAL(10,0)"_s, u"NRA DECIMAL(10,0)"_s, u"DATAA DATE"_s, u"TIPACT CHAR(16)"_s,
          u"OBS1 CHAR(250)"_s, u"OBS2 CHAR(250)"_s, u"OBS3 CHAR(250)"_s, u"OBS4 CHAR(250)"_s,
          u"TIPDEC CHAR(12)"_s, u"DATASTOP DATE"_s}},
        {u"Log"_s,
         u"LOG.DBF"_s,
         u"IDLOG"_s,
         {u"IDLOG DECIMAL(10,0)"_s, u"DATAL DATE"_s, u"ORA CHAR(12)"_s, u"ACTIUNE CHAR(120)"_s,
          u"UTILIZATOR CHAR(16)"_s}},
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
        {u"UnitatiX"_s,
         u"UnitatiX.dbf"_s,
         u"IDUNIT"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"FORMAJ CHAR(12)"_s, u"CALITATE CHAR(40)"_s,
          u"CCMNR CHAR(20)"_s, u"CCMDATA DATE"_s, u"CCMLOC CHAR(60)"_s, u"PLATA CHAR(40)"_s,
          u"ZIPLATA DECIMAL(2,0)"_s, u"PREAVC DECIMAL(3,0)"_s, u"PREAVD DECIMAL(3,0)"_s,
          u"APIUSER CHAR(60)"_s},
         u"Unitati"_s},
        // Probation (days), the place of work (LOCTIP 0 the seat, 1 the address in LOCMUNCA,
        // 2 no fixed place, TRANSPORT then what the employer provides), the daily hours and
        // what the schedule says beyond them, the notice periods, the allowances; for the online
        // register the contract type, the norm, how the working time is spread, the COR
        // edition and the date the contract was entered.
        {u"CIMX"_s,
         u"CIMX.dbf"_s,
         u"IDCIM"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"IDCIM DECIMAL(10,0)"_s,
          u"PROBA DECIMAL(3,0)"_s,   u"LOCTIP DECIMAL(1,0)"_s, u"LOCMUNCA CHAR(120)"_s,
          u"TRANSPORT CHAR(80)"_s,   u"ORAINC CHAR(5)"_s,      u"ORASF CHAR(5)"_s,
          u"PROGRAM CHAR(120)"_s,    u"PREAVC DECIMAL(3,0)"_s, u"PREAVD DECIMAL(3,0)"_s,
          u"SPORURI CHAR(250)"_s,    u"TIPCTR CHAR(50)"_s,     u"NORMA CHAR(30)"_s,
          u"REPTIMP CHAR(20)"_s,     u"REPMUNCA CHAR(16)"_s,   u"INTERVAL CHAR(16)"_s,
          u"CORVER DECIMAL(6,0)"_s,  u"DATACONS DATE"_s},
         u"CIM"_s},
        // What the online register names apart: the surname and the first names, citizenship,
        // country of domicile, the kind of identity document as the register lists it, and the
        // locality as its SIRUTA code.
        {u"SalariatiX"_s,
         u"SalariatiX.dbf"_s,
         u"IDSAL"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"NUMEF CHAR(40)"_s,
          u"PRENUME CHAR(40)"_s, u"CETATEAN CHAR(40)"_s, u"TARADOM CHAR(40)"_s,
          u"TIPACTID CHAR(40)"_s, u"SIRUTA DECIMAL(6,0)"_s},
         u"Salariati"_s},
        // What an additional act changes and from which date (DELA): the salary, the hours, the
        // function and its COR code, the end date; a decision's legal ground as the register
        // lists it (TEMEI); a suspension's foreseen end (SUSPSF) and the day it ended (SUSPINC).
        {u"ActeX"_s,
         u"ActeX.dbf"_s,
         u"IDACT"_s,
         {u"IDUNIT DECIMAL(10,0)"_s, u"IDSAL DECIMAL(10,0)"_s, u"IDCIM DECIMAL(10,0)"_s,
          u"IDACT DECIMAL(10,0)"_s, u"DELA DATE"_s, u"SALAR DECIMAL(10,2)"_s,
          u"OREZI DECIMAL(6,0)"_s, u"ORESAPT DECIMAL(6,0)"_s, u"FUNCTIA CHAR(50)"_s,
          u"COR CHAR(10)"_s, u"DATASTOP DATE"_s, u"TEMEI CHAR(30)"_s, u"SUSPSF DATE"_s,
          u"SUSPINC DATE"_s},
         u"Acte"_s},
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
    QStringList order{u"Log"_s, u"Unitati"_s, u"Salariati"_s, u"CIM"_s, u"Acte"_s};
    for (const TableDef &companion : companions())
        order.append(companion.name);
    return order;
}

// Derived from the table's name, not from the file string in its definition: Log gives "Log.dbf",
// where the definition has "LOG.DBF".
QString fileName(const TableDef &table)
{
    return table.name + QStringLiteral(".dbf");
}

// Gives one line for the table and one per column, so Log yields six, from "(IDLOG DECIMAL(10,0),"
// to "UTILIZATOR CHAR(16))". quotedPath goes in unchanged, so the caller must supply the quotes.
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
