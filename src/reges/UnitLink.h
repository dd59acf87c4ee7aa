#pragma once

#include "reges/ExportFile.h"
#include "reges/RegisterRows.h"

#include <QDate>
#include <QStringList>

#include <vector>

class DataModule;

// Linking a unit to the online register before anything of it is proposed. An employer
// already in the register (its contracts moved there from the earlier system) imports the
// register's ids from its export files: each employee matched by CNP, each contract by number
// and date; a unit new to the register is declared so. Nothing of a unit is sent before.
namespace reges {

class Localities;

struct LinkMatch
{
    qint64 employeeId = 0;
    qint64 contractId = 0; // 0 for an employee
    QString ref;           // the register's id
    QString label;         // what the clerk reads: the name, the contract's number and date
};

struct LinkReport
{
    std::vector<LinkMatch> employees;
    std::vector<LinkMatch> contracts;
    QStringList onlyInRegister; // records of the export that match nothing of ours
    QStringList onlyOurs;       // our employees and contracts the export lacks
    QStringList ambiguous;      // what cannot be told apart: a CNP twice, a number reused

    // The report as the clerk reads it, one line each, in Romanian.
    QStringList lines() const;
};

// Matches the records of the unit's export files to its employees and contracts.
LinkReport matchExport(const RegisterRows &rows, qint64 unitId,
                       const std::vector<ExportRecord> &records);

// Stores the matches as what the register holds and the unit as linked, in one change; the
// values kept are the register's as of today, so a later change is found against them.
void storeLink(DataModule &dm, const RegisterRows &rows, qint64 unitId, const LinkReport &report,
               const Localities &localities, const QDate &today);

// The unit is new to the register: everything of it will be proposed.
void declareNew(DataModule &dm, qint64 unitId, const QDate &today);

// One employee (contractId 0) or contract linked by the id the clerk read in the register.
void linkByHand(DataModule &dm, const RegisterRows &rows, qint64 employeeId, qint64 contractId,
                const QString &ref, const Localities &localities, const QDate &today);

// Whether text is a GUID as the register writes its ids.
bool isRegisterId(const QString &text);

} // namespace reges
