#include "rules/ExpiringContracts.h"

#include "engine/dbf/Value.h"
#include "engine/sql/SqlLiteral.h"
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
    // Only the contracts that can be listed are read, and only their own acts, their units
    // and their employees, each by its key: the acts are most of the folder.
    const auto withId = [](const core::tables::TableDef &table, qint64 id) {
        return QStringLiteral("WHERE %1 = %2").arg(table.idColumn).arg(id);
    };
    std::vector<ExpiringContract> listed;
    EachRow(
        dm, tables::contracts(),
        [&](const engine::Query &q) {
            const ContractEnd end{q.value(QStringLiteral("CIMC")).toNumber() != 0,
                                  q.value(QStringLiteral("DATASTOP")).toDate()};
            const qint64 id = idOf(q, tables::contracts());
            std::vector<ActOnContract> acts;
            EachRow(
                dm, tables::acts(),
                [&](const engine::Query &a) {
                    acts.push_back(
                        {textOf(a, "TIPACT"), a.value(QStringLiteral("DATAA")).toDate()});
                },
                withId(tables::contracts(), id));
            if (!IsListed(end, acts, today, days))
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
        },
        QStringLiteral("WHERE DATASTOP <= %1 AND CIMC <> 0")
            .arg(engine::dateLiteral(today.addDays(days))));
    QHash<qint64, QString> units;
    QHash<qint64, QString> employees;
    const auto nameOf = [&](QHash<qint64, QString> &names, const core::tables::TableDef &table,
                            qint64 id, const char *column) {
        if (!names.contains(id)) {
            names.insert(id, QString());
            EachRow(
                dm, table, [&](const engine::Query &q) { names[id] = textOf(q, column); },
                withId(table, id));
        }
        return names.value(id);
    };
    for (ExpiringContract &c : listed) {
        c.unitName = nameOf(units, tables::units(), c.unitId, "NUMEU");
        c.employeeName = nameOf(employees, tables::employees(), c.employeeId, "NUME");
    }
    std::sort(listed.begin(), listed.end(),
              [](const ExpiringContract &a, const ExpiringContract &b) {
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
