#pragma once

#include <QString>

#include <optional>

// The operations of the online register this program sends, named as the register's schema
// names them (its MessageType).
namespace reges {

enum class Operation
{
    InregistrareSalariat,
    ModificareSalariat,
    AdaugareContract,
    ModificareContract,
    CorectieContract,
    SuspendareContract,
    IncetareSuspendareContract,
    IncetareContract,
};

QString operationName(Operation operation);
std::optional<Operation> operationByName(const QString &name);

// Employee messages go to the register's employee address, the others to its contract one.
bool isEmployeeOperation(Operation operation);

} // namespace reges
