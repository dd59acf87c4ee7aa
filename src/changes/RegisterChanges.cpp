#include "changes/RegisterChanges.h"

#include "core/LogText.h"
#include "engine/sql/Query.h"
#include "rules/RegisterChecks.h"

namespace changes {

namespace tables = core::tables;

namespace {

void refuseOn(const FieldProblem &problem)
{
    if (problem)
        throw ChangeRefused(problem);
}

QString employeeLogText(const QString &prefix, const QString &unitName, const QString &name)
{
    return LogText(
        {prefix, LogPiece::name(unitName), QStringLiteral(", Salariat: "), LogPiece::name(name)});
}

QString contractLogText(const QString &verb, const Subject &s, const QString &number,
                        const QString &date)
{
    return LogText({verb + QStringLiteral(" Unitatea: "), LogPiece::name(s.unitName),
                    QStringLiteral(", Salariat: "), LogPiece::name(s.employeeName),
                    QStringLiteral(", CIM: ") + number + QLatin1Char('/') + date});
}

} // namespace

RegisterChanges::RegisterChanges(DataModule &dm, engine::Query &runner, OneChange oneChange)
    : m_dm(dm), m_runner(runner), m_oneChange(std::move(oneChange))
{
    if (!m_oneChange)
        m_oneChange = [this](const core::tables::TableList &changed,
                             const std::function<void()> &statements) {
            m_dm.inOneChange(changed, statements);
        };
}

void RegisterChanges::setStatementObserver(std::function<void(const QStringList &)> observer)
{
    m_observer = std::move(observer);
}

// Every employee, contract and act carries its unit's id, and every contract and act its
// employee's, as their companions do, so one condition on that id clears a row and all it
// holds.
QList<QStringList> RegisterChanges::deletesOf(const tables::TableList &from, const QString &column,
                                              const QString &id) const
{
    QList<QStringList> statements;
    for (const tables::TableDef &table : from)
        statements.append(DeleteWhereSql(quoted(table), column, id));
    return statements;
}

QString RegisterChanges::quoted(const tables::TableDef &table) const
{
    return m_dm.quotedTable(table);
}

void RegisterChanges::runStatement(const QStringList &lines)
{
    m_runner.setSql(lines);
    if (m_observer)
        m_observer(m_runner.sql());
    m_runner.execSql();
}

QStringList RegisterChanges::drawIds(const tables::TableDef &table)
{
    // Drawn inside the change's transaction: the allocator keeps above the largest id the
    // table holds, and nobody else writes the table before this change's row is in.
    return m_dm.NextIds({tables::actionLog().idColumn, table.idColumn});
}

QString RegisterChanges::run(const Change &change, const QString &id, const Companions &companions)
{
    core::tables::TableList changed = change.tables;
    changed.push_back(tables::actionLog());
    for (const CompanionRows &rows : companions)
        changed.push_back(rows.table);
    QString rowId;
    m_oneChange(changed, [&] {
        rowId = id;
        QString logId;
        if (change.newRowOf) {
            const QStringList ids = drawIds(*change.newRowOf);
            logId = ids.at(0);
            rowId = ids.at(1);
        }
        for (const QStringList &statement : change.statements(rowId))
            runStatement(statement);
        for (const CompanionRows &rows : companions) {
            for (const QStringList &statement : rows.statements(rowId))
                runStatement(statement);
        }
        if (logId.isEmpty())
            m_dm.AddLog(change.logText);
        else
            m_dm.AddLog(change.logText, logId);
    });
    return rowId;
}

// ---- units

bool RegisterChanges::unitNameTaken(const QString &id, const QString &name)
{
    engine::Query query(m_dm.session());
    query.setSql(DuplicateUnitSql(quoted(tables::units()), id, name));
    query.open();
    const bool taken = !query.isEmpty();
    query.close();
    return taken;
}

QString RegisterChanges::addUnit(UnitRecord unit, const Companions &companions)
{
    refuseOn(CheckUnit(
        unit, [this](const QString &name) { return unitNameTaken(QStringLiteral("-1"), name); }));
    return run({{tables::units()},
                LogText({QStringLiteral("Adaugare Unitate: "), LogPiece::name(unit.name)}),
                [&](const QString &id) -> QList<QStringList> {
                    return {InsertUnitSql(quoted(tables::units()), id, unit)};
                },
                &tables::units()},
               QString(), companions);
}

void RegisterChanges::changeUnit(const Subject &unit, UnitRecord changed,
                                 const Companions &companions)
{
    refuseOn(
        CheckUnit(changed, [&](const QString &name) { return unitNameTaken(unit.unitId, name); }));
    run({{tables::units()},
         LogText({QStringLiteral("Modificare Unitate: "), LogPiece::name(changed.name)}),
         [&](const QString &id) -> QList<QStringList> {
             return {UpdateUnitSql(quoted(tables::units()), id, changed)};
         }},
        unit.unitId, companions);
}

void RegisterChanges::deleteUnit(const Subject &unit, const Companions &companions)
{
    const core::tables::TableList from = tables::withCompanions(
        {tables::units(), tables::employees(), tables::contracts(), tables::acts()});
    run({from, LogText({QStringLiteral("Stergere Unitate: "), LogPiece::name(unit.unitName)}),
         [&](const QString &id) { return deletesOf(from, tables::units().idColumn, id); }},
        unit.unitId, companions);
}

// ---- employees

QString RegisterChanges::addEmployee(const Subject &unit, EmployeeRecord employee,
                                     const Companions &companions)
{
    refuseOn(CheckEmployee(employee));
    return run(
        {{tables::employees()},
         employeeLogText(QStringLiteral("Adaugare Unitatea: "), unit.unitName, employee.name),
         [&](const QString &id) -> QList<QStringList> {
             return {InsertEmployeeSql(quoted(tables::employees()), unit.unitId, id, employee)};
         },
         &tables::employees()},
        QString(), companions);
}

void RegisterChanges::changeEmployee(const Subject &employee, EmployeeRecord changed,
                                     const Companions &companions)
{
    refuseOn(CheckEmployee(changed));
    run({{tables::employees()},
         employeeLogText(QStringLiteral("Modificare Unit: "), employee.unitName, changed.name),
         [&](const QString &id) -> QList<QStringList> {
             return {UpdateEmployeeSql(quoted(tables::employees()), id, changed)};
         }},
        employee.employeeId, companions);
}

void RegisterChanges::deleteEmployee(const Subject &employee, const Companions &companions)
{
    const core::tables::TableList from =
        tables::withCompanions({tables::employees(), tables::contracts(), tables::acts()});
    run({from,
         employeeLogText(QStringLiteral("Stergere Unitatea: "), employee.unitName,
                         employee.employeeName),
         [&](const QString &id) { return deletesOf(from, tables::employees().idColumn, id); }},
        employee.employeeId, companions);
}

// ---- contracts

QString RegisterChanges::addContract(const Subject &employee, ContractRecord contract,
                                     const Companions &companions)
{
    refuseOn(CheckContract(contract));
    return run(
        {{tables::contracts()},
         contractLogText(QStringLiteral("Adaugare"), employee, contract.number, contract.date),
         [&](const QString &id) -> QList<QStringList> {
             return {InsertContractSql(quoted(tables::contracts()), employee.unitId,
                                       employee.employeeId, id, contract)};
         },
         &tables::contracts()},
        QString(), companions);
}

void RegisterChanges::changeContract(const Subject &contract, ContractRecord changed,
                                     const Companions &companions)
{
    refuseOn(CheckContract(changed));
    run({{tables::contracts()},
         contractLogText(QStringLiteral("Modificare"), contract, changed.number, changed.date),
         [&](const QString &id) -> QList<QStringList> {
             return {UpdateContractSql(quoted(tables::contracts()), id, changed)};
         }},
        contract.contractId, companions);
}

void RegisterChanges::deleteContract(const Subject &contract, const Companions &companions)
{
    // The acts first, then the contract.
    const core::tables::TableList from =
        tables::withCompanions({tables::acts(), tables::contracts()});
    run({from,
         contractLogText(QStringLiteral("Stergere"), contract, contract.contractNumber,
                         contract.contractDate),
         [&](const QString &id) { return deletesOf(from, tables::contracts().idColumn, id); }},
        contract.contractId, companions);
}

} // namespace changes
