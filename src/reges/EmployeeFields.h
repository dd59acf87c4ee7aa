#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataModule;
namespace engine {
class Query;
}

// What the clerk says of an employee for the online register beyond the employee's row
// (the companion row in SalariatiX). A blank means the default the facts work out.
namespace reges {

struct EmployeeFields
{
    QString surname;
    QString firstNames;
    QString citizenship;
    QString country;
    QString identityDocument; // the register's TipActIdentitate
    int siruta = 0;

    bool operator==(const EmployeeFields &) const = default;
};

// The fields of the companion row the query stands on.
EmployeeFields employeeFieldsOf(const engine::Query &q);

// The employee's companion row; blank fields when it has none.
EmployeeFields readEmployeeFields(DataModule &dm, const QString &employeeId);

// The statements that leave employeeId's companion row holding fields (none when all are blank).
QList<QStringList> employeeFieldsStatements(const DataModule &dm, const EmployeeFields &fields,
                                            const QString &unitId, const QString &employeeId);

// The kinds of identity document the register lists.
const QStringList &identityDocuments();

} // namespace reges
