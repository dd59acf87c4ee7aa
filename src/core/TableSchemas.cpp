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

const TableDef &byName(const QString &name)
{
    for (const TableDef &table : all()) {
        if (table.name == name)
            return table;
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

QStringList creationOrder()
{
    return {"Log", "Unitati", "Salariati", "CIM", "Acte"};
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
