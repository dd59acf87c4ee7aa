/*
 * Finds the fixed-term contracts whose end needs attention and gathers what a list of them shows.
 * ReadExpiringContracts first groups the acts by contract, then passes over the contracts and lets
 * IsListed decide on each, and only then looks up names and sorts. IsListed itself touches no
 * table and takes the day as a parameter, so its answer depends on its arguments alone.
 */
#include "rules/ExpiringContracts.h"

#include "engine/dbf/Value.h"
#include "rules/EachRow.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace expiry {

namespace {

namespace tables = core::tables;

// An exact comparison: a kind text in other letter case or with extra blanks does not settle a
// contract.
bool changesTheEnd(const ActOnContract &act)
{
    return act.kind == QLatin1String("ACT ADITIONAL") || act.kind == QLatin1String("DECIZIE");
}

qint64 idOf(const engine::Query &q, const core::tables::TableDef &table)
{
    return static_cast<qint64>(q.value(table.idColumn).toNumber());
}

QString textOf(const engine::Query &q, const char *column)
{
    return q.asString(QLatin1String(column));
}

} // namespace

bool IsListed(const ContractEnd &contract, const std::vector<ActOnContract> &acts,
              const QDate &today, int days)
{
    if (!contract.fixedTerm || !contract.stop.isValid() || contract.stop > today.addDays(days))
        return false;
    // For a stop date of 31.03 and 30 days this is 01.03: an act dated 01.03 settles the contract,
    // one dated 28.02 does not. There is no upper limit, so an act after the stop date settles it
    // too.
    const QDate settlesFrom = contract.stop.addDays(-days);
    return std::none_of(acts.begin(), acts.end(), [&](const ActOnContract &act) {
        return changesTheEnd(act) && act.date.isValid() && act.date >= settlesFrom;
    });
}

std::vector<ExpiringContract> ReadExpiringContracts(DataModule &dm, const QDate &today, int days)
{
    // Filled before the contracts are read, so each contract is decided without another pass over
    // the acts.
    QHash<qint64, std::vector<ActOnContract>> acts;
    EachRow(dm, tables::acts(), [&](const engine::Query &q) {
        acts[idOf(q, tables::contracts())].push_back(
            {textOf(q, "TIPACT"), q.value(QStringLiteral("DATAA")).toDate()});
    });
    std::vector<ExpiringContract> listed;
    EachRow(dm, tables::contracts(), [&](const engine::Query &q) {
        const ContractEnd end{q.value(QStringLiteral("CIMC")).toNumber() != 0,
                              q.value(QStringLiteral("DATASTOP")).toDate()};
        const qint64 id = idOf(q, tables::contracts());
        // A contract without acts gets an empty list from value(), and nothing is added to the
        // hash.
        if (!IsListed(end, acts.value(id), today, days))
            return;
        ExpiringContract c;
        c.unitId = idOf(q, tables::units());
        c.employeeId = idOf(q, tables::employees());
        c.contractId = id;
        c.number = textOf(q, "NRC");
        c.contractDate = q.value(QStringLiteral("DATAC")).toDate();
        c.stopDate = end.stop;
        c.daysLeft = today.daysTo(end.stop);
        listed.push_back(std::move(c));
    });
    // With nothing to show, the unit and employee tables are not read at all.
    if (listed.empty())
        return listed;
    QHash<qint64, QString> units;
    EachRow(dm, tables::units(), [&](const engine::Query &q) {
        units.insert(idOf(q, tables::units()), textOf(q, "NUMEU"));
    });
    QHash<qint64, QString> employees;
    EachRow(dm, tables::employees(), [&](const engine::Query &q) {
        employees.insert(idOf(q, tables::employees()), textOf(q, "NUME"));
    });
    // An id with no row in its table leaves the name empty; the contract stays listed.
    for (ExpiringContract &c : listed) {
        c.unitName = units.value(c.unitId);
        c.employeeName = employees.value(c.employeeId);
    }
    // Has to follow the name lookup, since the names are sort keys. The contract id comes last to
    // give equal dates and names a fixed order.
    std::sort(listed.begin(), listed.end(), [](const ExpiringContract &a, const ExpiringContract &b) {
        return std::tie(a.stopDate, a.unitName, a.employeeName, a.contractId) <
               std::tie(b.stopDate, b.unitName, b.employeeName, b.contractId);
    });
    return listed;
}

int WarningDays(const DataModule &dm)
{
    bool ok = false;
    const int days = dm.ReadMachineSetting(QStringLiteral("ZILEEXPIRARE")).trimmed().toInt(&ok);
    // "0" is a valid setting and lists only contracts ending today or earlier; an empty text,
    // "12.5" or 4000 gives the default.
    return ok && days >= 0 && days <= 3650 ? days : kDefaultDays;
}

} // namespace expiry
