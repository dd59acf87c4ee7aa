#pragma once

#include "changes/ChangeRefused.h"
#include "changes/Companions.h"
#include "changes/Subject.h"
#include "core/DataModule.h"
#include "rules/ActRecord.h"
#include "rules/RegisterStatements.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace engine {
class Query;
}

namespace changes {

// The register's changes, free of any window: every add, change and delete of a unit, an
// employee, a contract or an act is one call, made the same way by the windows and the tools.
// A call takes the values a dialog collected and
//  1. checks them with the rules, throwing ChangeRefused (nothing written) when they fail;
//  2. draws the new row's id together with its log entry's, under the transaction's lock, so
//     that no id its table holds is written again, whatever set the counter back;
//  3. writes its rows, its companions' rows and its log entry as one change of every table
//     it touches (DataModule::inOneChange): an error or a kill leaves none of them.
// An add returns the new row's id, for the window to stand on.
//
// Companion rows, in the tables beside the five keyed by the five's ids, ride in the same
// transaction: every call takes Companions, each naming its table and the statements to run
// given the id of the row the call adds, changes or deletes; they run after the call's own
// statements, so they are written or rolled back with them. A delete's companions are given
// the id of the row named in the call; the rows that go with it (a unit's employees) are
// theirs to reach through that id.
class RegisterChanges
{
public:
    // How the statements of one change are made one: DataModule::inOneChange, unless a test
    // shows what a change would leave without it.
    using OneChange =
        std::function<void(const core::tables::TableList &, const std::function<void()> &)>;

    // Statements run on runner, which the caller keeps (a window's statement runner); the
    // log entry through the data module.
    RegisterChanges(DataModule &dm, engine::Query &runner, OneChange oneChange = {});

    // Every statement a change runs on its rows, as its lines, just before it runs.
    void setStatementObserver(std::function<void(const QStringList &)> observer);

    // Units: the subject's unitId and unitName (the name a delete logs).
    QString addUnit(UnitRecord unit, const Companions &companions = {});
    void changeUnit(const Subject &unit, UnitRecord changed, const Companions &companions = {});
    // The unit with every employee, contract and act it holds.
    void deleteUnit(const Subject &unit, const Companions &companions = {});

    // Employees: under the subject's unit; a change or a delete names the employee too.
    QString addEmployee(const Subject &unit, EmployeeRecord employee,
                        const Companions &companions = {});
    void changeEmployee(const Subject &employee, EmployeeRecord changed,
                        const Companions &companions = {});
    // The employee with every contract and act of theirs.
    void deleteEmployee(const Subject &employee, const Companions &companions = {});

    // Contracts: under the subject's employee; a change or a delete names the contract too.
    QString addContract(const Subject &employee, ContractRecord contract,
                        const Companions &companions = {});
    void changeContract(const Subject &contract, ContractRecord changed,
                        const Companions &companions = {});
    // The contract with every act under it.
    void deleteContract(const Subject &contract, const Companions &companions = {});

    // Acts: under the subject's contract; a change or a delete names the act too. firstSaved
    // is the day an act is first saved (a certificate's DATASTOP). The act number must fit
    // the unit's register of numbers.
    QString addAct(const Subject &contract, const ActRecord &act, const QDate &firstSaved,
                   const Companions &companions = {});
    void changeAct(const Subject &act, const ActRecord &changed, const Companions &companions = {});
    void deleteAct(const Subject &act, const Companions &companions = {});

private:
    struct Change
    {
        core::tables::TableList tables; // the ones its statements write; the log's is added
        QString logText;
        // The statements given the row's id: the one named, or the one drawn for an add.
        std::function<QList<QStringList>(const QString &id)> statements;
        const core::tables::TableDef *newRowOf = nullptr; // an add's table: it draws the id
    };
    // The ids of the log entry and of a new row of table, in one write of the counters.
    QStringList drawIds(const core::tables::TableDef &table);
    // Runs the change for the row id (none for an add, which draws it); returns the row's id.
    QString run(const Change &change, const QString &id, const Companions &companions);
    void runStatement(const QStringList &lines);
    bool unitNameTaken(const QString &id, const QString &name);
    void checkAct(const Subject &contract, const QString &actId, const ActRecord &act);
    QString quoted(const core::tables::TableDef &table) const;
    // Deletes, from each table, the rows whose column holds id.
    QList<QStringList> deletesOf(const core::tables::TableList &from, const QString &column,
                                 const QString &id) const;

    DataModule &m_dm;
    engine::Query &m_runner;
    OneChange m_oneChange;
    std::function<void(const QStringList &)> m_observer;
};

} // namespace changes
