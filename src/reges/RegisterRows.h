#pragma once

#include "reges/EmployeeFields.h"

#include <QDate>
#include <QString>

#include <vector>

// The register as the online register's work reads it: the rows of the five tables and of
// their companions that it needs, one struct per table. A companion's blank value means "the
// default", which the facts (RegisterFacts.h) work out.
namespace reges {

struct UnitRow
{
    qint64 id = 0;
    QString name;
};

struct EmployeeRow
{
    qint64 unitId = 0;
    qint64 id = 0;
    QString name; // NUME: surname and first names together
    QString locality;
    QString county;
    QString address;
    QString documentKind; // TIPCI: "C.I.", "B.I.", "PSP."
    QString cnp;
    EmployeeFields given; // from the employee's companion row
};

struct ContractRow
{
    qint64 unitId = 0;
    qint64 employeeId = 0;
    qint64 id = 0;
    QString number;
    QDate signedOn;
    QDate start;
    QDate stop;
    bool fixedTerm = false;
    bool partTime = false;
    QString function;
    QString cor;
    int hoursPerDay = 0;
    int hoursPerWeek = 0;
    double salary = 0;
    // From the contract's companion row.
    QString type;         // TipContract
    QString norm;         // NormaTimpMunca
    QString distribution; // RepartizareTimpMunca
    QString workPattern;  // RepartizareMunca
    QString interval;     // RepartizareIntervalTimp
    int corEdition = 0;
    QDate enteredOn;
};

struct ActRow
{
    qint64 unitId = 0;
    qint64 employeeId = 0;
    qint64 contractId = 0;
    qint64 id = 0;
    QString number;
    QDate date;
    QString kind;         // TIPACT
    QString decisionKind; // TIPDEC: "incetare", "suspendare"
    QString article;      // OBS2 of a decision: the legal article typed
    QDate stop;           // DATASTOP: from when a decision ends or suspends
    // From the act's companion row: what an additional act changes and from when, a
    // decision's legal ground, a suspension's dates.
    QDate from;
    double salary = 0; // 0: unchanged
    int hoursPerDay = 0;
    int hoursPerWeek = 0;
    QString function;
    QString cor;
    QDate end; // a new end of the contract
    QString ground;
    QDate suspensionEnd;   // the end the decision foresees
    QDate suspensionEnded; // when it ended in fact

    bool isAdditionalAct() const { return kind == QLatin1String("ACT ADITIONAL"); }
    bool isDecision() const { return kind == QLatin1String("DECIZIE"); }
    bool suspends() const;
    bool terminates() const;
    bool changesSomething() const;
};

struct RegisterRows
{
    std::vector<UnitRow> units;
    std::vector<EmployeeRow> employees;
    std::vector<ContractRow> contracts;
    std::vector<ActRow> acts;
};

} // namespace reges
