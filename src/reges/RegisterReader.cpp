#include "reges/RegisterReader.h"

#include "core/DataModule.h"
#include "rules/EachRow.h"

#include <QHash>

namespace reges {

namespace {

namespace tables = core::tables;

qint64 id(const engine::Query &q, const char *column)
{
    return q.asInteger(QLatin1String(column));
}

QString text(const engine::Query &q, const char *column)
{
    return q.asString(QLatin1String(column));
}

QDate date(const engine::Query &q, const char *column)
{
    return q.asDate(QLatin1String(column));
}

int whole(const engine::Query &q, const char *column)
{
    return int(q.asInteger(QLatin1String(column)));
}

// Reads a companion's rows into the rows of its table found by key.
template <typename Row, typename Fill>
void readCompanion(DataModule &dm, const tables::TableDef &table, std::vector<Row> &rows, Fill fill)
{
    if (!dm.session().tables().exists(dm.tablePath(table)))
        return;
    QHash<qint64, Row *> byId;
    byId.reserve(qsizetype(rows.size()));
    for (Row &row : rows)
        byId.insert(row.id, &row);
    EachRow(dm, table, [&](const engine::Query &q) {
        if (Row *row = byId.value(q.asInteger(table.idColumn)))
            fill(q, *row);
    });
}

} // namespace

RegisterRows readRegisterRows(DataModule &dm)
{
    RegisterRows rows;
    EachRow(dm, tables::units(), [&](const engine::Query &q) {
        rows.units.push_back({id(q, "IDUNIT"), text(q, "NUMEU")});
    });
    EachRow(dm, tables::employees(), [&](const engine::Query &q) {
        EmployeeRow e;
        e.unitId = id(q, "IDUNIT");
        e.id = id(q, "IDSAL");
        e.name = text(q, "NUME");
        e.locality = text(q, "LOC");
        e.county = text(q, "JUD");
        e.address = text(q, "ADRESA");
        e.documentKind = text(q, "TIPCI");
        e.cnp = text(q, "CNP");
        rows.employees.push_back(std::move(e));
    });
    readCompanion(dm, tables::employeesX(), rows.employees,
                  [](const engine::Query &q, EmployeeRow &e) { e.given = employeeFieldsOf(q); });
    EachRow(dm, tables::contracts(), [&](const engine::Query &q) {
        ContractRow c;
        c.unitId = id(q, "IDUNIT");
        c.employeeId = id(q, "IDSAL");
        c.id = id(q, "IDCIM");
        c.number = text(q, "NRC");
        c.signedOn = date(q, "DATAC");
        c.start = date(q, "DATASTART");
        c.stop = date(q, "DATASTOP");
        c.fixedTerm = q.asInteger(QStringLiteral("CIMC")) != 0;
        c.partTime = q.asInteger(QStringLiteral("CIMH")) != 0;
        c.function = text(q, "FUNCTIA");
        c.cor = text(q, "COR");
        c.hoursPerDay = whole(q, "OREZI");
        c.hoursPerWeek = whole(q, "ORESAPT");
        c.salary = q.asFloat(QStringLiteral("SALAR"));
        rows.contracts.push_back(std::move(c));
    });
    readCompanion(dm, tables::contractsX(), rows.contracts,
                  [](const engine::Query &q, ContractRow &c) {
                      c.type = text(q, "TIPCTR");
                      c.norm = text(q, "NORMA");
                      c.distribution = text(q, "REPTIMP");
                      c.workPattern = text(q, "REPMUNCA");
                      c.interval = text(q, "INTERVAL");
                      c.corEdition = whole(q, "CORVER");
                      c.enteredOn = date(q, "DATACONS");
                  });
    EachRow(dm, tables::acts(), [&](const engine::Query &q) {
        ActRow a;
        a.unitId = id(q, "IDUNIT");
        a.employeeId = id(q, "IDSAL");
        a.contractId = id(q, "IDCIM");
        a.id = id(q, "IDACT");
        a.number = text(q, "NRA");
        a.date = date(q, "DATAA");
        a.kind = text(q, "TIPACT");
        a.decisionKind = text(q, "TIPDEC");
        if (a.isDecision())
            a.article = text(q, "OBS2");
        a.stop = date(q, "DATASTOP");
        rows.acts.push_back(std::move(a));
    });
    readCompanion(dm, tables::actsX(), rows.acts, [](const engine::Query &q, ActRow &a) {
        a.from = date(q, "DELA");
        a.salary = q.asFloat(QStringLiteral("SALAR"));
        a.hoursPerDay = whole(q, "OREZI");
        a.hoursPerWeek = whole(q, "ORESAPT");
        a.function = text(q, "FUNCTIA");
        a.cor = text(q, "COR");
        a.end = date(q, "DATASTOP");
        a.ground = text(q, "TEMEI");
        a.suspensionEnd = date(q, "SUSPSF");
        a.suspensionEnded = date(q, "SUSPINC");
    });
    return rows;
}

} // namespace reges
