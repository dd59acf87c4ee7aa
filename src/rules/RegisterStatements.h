#pragma once

#include <QString>
#include <QStringList>

// The statements of the register, line by line, as the statement runner takes them. Tables
// are passed already quoted (a full path between double quotes). Texts are expected cleaned;
// they are quoted as every statement value is (engine::textLiteral). Numbers and dates are
// passed as the program formatted them.

struct UnitRecord
{
    QString name, locality, address, county, phone, tradeRegister, fiscalCode, representative;
};

struct EmployeeRecord
{
    QString name, locality, address, county, phone;
    QString idType, idSeries, idNumber, idIssuer, idDate; // idDate as dd.MM.yyyy
    QString cnp;
    QString permitSeries, permitNumber, permitDate;
};

struct ContractRecord
{
    QString number;         // NRC, a number in its shortest form
    QString date;           // DATAC, dd.MM.yyyy
    bool fixedTerm = false; // CIMC 1
    QString start, stop;    // dd.MM.yyyy
    QString months;         // NRLUNI
    QString occupation;     // FUNCTIA
    QString occupationCode; // COR
    bool partTime = false;  // CIMH 1
    QString hoursPerDay, hoursPerWeek, holidayDays, salary;
};

// What the documents need of a unit beyond its row, kept in its companion row: texts as
// typed, the notice periods and the pay day whole numbers, the agreement's date dd.MM.yyyy.
// Anything left empty means the default the documents apply.
struct UnitDocumentRecord
{
    QString legalForm; // FORMAJ: SRL, SA, PFA, II, IF, ASOCIATIE, FUNDATIE, INSTITUTIE or empty
    QString capacity;  // the representative's
    QString agreementNumber, agreementDate, agreementPlace; // the collective agreement
    QString payment;                                        // how salaries are paid
    QString payDay, dismissalNotice, resignationNotice;
    bool operator==(const UnitDocumentRecord &) const = default;
};

// What the documents need of a contract beyond its row, kept in its companion row; empty
// means the default.
struct ContractDocumentRecord
{
    QString probationDays;
    int placeKind = 0; // LOCTIP: 0 the employer's seat, 1 the address in place, 2 no fixed place
    QString place;     // LOCMUNCA
    QString transport; // what the employer provides without a fixed place
    QString from, to;  // the daily hours, "08:00"
    QString schedule;  // what the schedule says beyond them
    QString dismissalNotice, resignationNotice;
    QString allowances; // SPORURI
    bool operator==(const ContractDocumentRecord &) const = default;
};

// The statements that write a unit's or a contract's companion row: an UPDATE of these columns
// when the row exists, so that columns other parts keep there stay, else an INSERT with the
// ids above it (the contract's unit and employee). A number that is no whole number, and a
// date that is no date, are written as none.
QStringList UnitDocumentSql(const QString &quotedTable, const QString &unitId,
                            const UnitDocumentRecord &r, bool rowExists);
QStringList ContractDocumentSql(const QString &quotedTable, const QString &unitId,
                                const QString &employeeId, const QString &contractId,
                                const ContractDocumentRecord &r, bool rowExists);

// The first line of a statement that names a table: "DELETE FROM " + table.
QString DeleteFromLine(const QString &quotedTable);
// "DELETE FROM " + table, "WHERE " + column + "=" + id.
QStringList DeleteWhereSql(const QString &quotedTable, const QString &column, const QString &id);

QStringList InsertUnitSql(const QString &quotedTable, const QString &id, const UnitRecord &u);
QStringList UpdateUnitSql(const QString &quotedTable, const QString &id, const UnitRecord &u);
// The duplicate-name query: units other than id carrying the same name.
QStringList DuplicateUnitSql(const QString &quotedTable, const QString &id, const QString &name);

QStringList InsertEmployeeSql(const QString &quotedTable, const QString &unitId, const QString &id,
                              const EmployeeRecord &e);
QStringList UpdateEmployeeSql(const QString &quotedTable, const QString &id,
                              const EmployeeRecord &e);

QStringList InsertContractSql(const QString &quotedTable, const QString &unitId,
                              const QString &employeeId, const QString &id,
                              const ContractRecord &c);
QStringList UpdateContractSql(const QString &quotedTable, const QString &id,
                              const ContractRecord &c);
