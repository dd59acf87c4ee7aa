#pragma once

#include "rules/RegisterStatements.h"

#include <QString>

#include <functional>

// The first problem a record check found: the message and the objectName of the input it is
// about. No message means the record passed.
struct FieldProblem
{
    QString message;
    QString field;
    explicit operator bool() const { return !message.isEmpty(); }
};

// Cleans the unit's free texts in place, then checks them in the order the user meets the
// messages. nameTaken tells whether another unit already carries the (cleaned) name; it is
// asked only when everything else passed.
FieldProblem CheckUnit(UnitRecord &unit, const std::function<bool(const QString &)> &nameTaken);

// Cleans the employee's free texts in place, then checks the name and the personal code.
FieldProblem CheckEmployee(EmployeeRecord &employee);

// Checks a contract in the order the user meets the messages: a fixed term needs a number of
// months and a stop date after the start (dates dd.MM.yyyy), every contract an occupation
// chosen from the list and a salary. An
// open-ended contract gets "0" months in place.
FieldProblem CheckContract(ContractRecord &contract);
