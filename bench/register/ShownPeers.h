#pragma once

#include "engine/OfficeData.h"
#include "engine/Sqlite.h"
#include "framework/Bench.h"

#include <memory>

// SQLite doing what a register window built on it would do for each user action: the change
// with its log entry, durable when it returns (WAL, synchronous FULL), then only the rows the
// lists show (ShownRows of each, the detail lists following the first row of the list above),
// through the office data's indexes and the one a careful user adds for the employee's acts.
// It works on a private copy of the office data's SQLite file; each returns a median in ms.
class ShownPeers
{
public:
    ShownPeers(bench::Context &ctx, const officedata::Paths &office);

    double openFirst();               // the same over a connection opened for it, once
    double open();                    // the unit choice, then the four lists
    double unitSwitch();              // the unit found by name, then its lists
    double find(const QString &part); // employees whose name holds part, with their units
    double addContract();    // a contract of an employee, then its contracts and their acts
    double addAct();         // the act number check, the act, then the contract's acts
    double deleteEmployee(); // the employee, contracts and acts, then the unit's lists

private:
    // The lists under a unit: its employees, the first one's contracts, the first
    // contract's acts.
    static void openLists(bench::Sqlite &db);
    static void unitLists(bench::Sqlite &db, qint64 unit);
    // An employee's contracts as shown; the first one's id (-1 for none).
    static qint64 contractsOf(bench::Sqlite &db, qint64 employee);
    static void actsOf(bench::Sqlite &db, qint64 contract);
    void changeWithLog(const QString &change, const QString &logText);
    qint64 nextUnit();
    // The next unit and its first employee.
    void nextEmployee(qint64 &unit, qint64 &employee);

    bench::Context &m_ctx;
    QString m_file;
    officedata::Counts m_counts;
    std::unique_ptr<bench::Sqlite> m_db;
    qint64 m_nextLog = 0;
    qint64 m_nextContract = 0;
    qint64 m_nextAct = 0;
    int m_unitTurn = 0;
};
