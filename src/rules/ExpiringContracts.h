#pragma once

#include <QDate>
#include <QString>

#include <vector>

class DataModule;

// Fixed-term contracts that end soon or have ended without being dealt with.
//
// A fixed-term contract (CIMC not 0) with a stop date is listed on a day D with a warning
// period of N days when its stop date is on or before D + N, unless it was settled: one of
// its acts of kind "ACT ADITIONAL" or "DECIZIE" is dated on or after its stop date minus N
// days. An act signed that close to the end is taken as the one that prolonged or ended the
// contract; an earlier one (a raise, a change of post) says nothing about the end, so the
// warning stays. Indefinite contracts and contracts without a stop date are never listed.
namespace expiry {

inline constexpr int kDefaultDays = 30;

struct ContractEnd
{
    bool fixedTerm = false;
    QDate stop;
};

struct ActOnContract
{
    QString kind; // TIPACT
    QDate date;   // DATAA
};

// Whether the contract is listed on today with a warning period of days.
bool IsListed(const ContractEnd &contract, const std::vector<ActOnContract> &acts,
              const QDate &today, int days);

struct ExpiringContract
{
    qint64 unitId = 0;
    QString unitName;
    qint64 employeeId = 0;
    QString employeeName;
    qint64 contractId = 0;
    QString number; // NRC as its digits
    QDate contractDate;
    QDate stopDate;
    qint64 daysLeft = 0; // negative once the stop date passed
};

// The listed contracts of the database folder, by stop date, then unit and employee name.
std::vector<ExpiringContract> ReadExpiringContracts(DataModule &dm, const QDate &today, int days);

// The warning period of this computer: machine setting ZILEEXPIRARE, a whole number of days
// from 0 to 3650; anything else reads as the default.
int WarningDays(const DataModule &dm);

} // namespace expiry
