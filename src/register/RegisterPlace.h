#pragma once

#include <QtGlobal>

// Where the register window is to stand when it opens: ids of a unit, one of its employees
// and one of the employee's contracts. 0 leaves that list on its first row.
struct RegisterPlace
{
    qint64 unitId = 0;
    qint64 employeeId = 0;
    qint64 contractId = 0;
};
