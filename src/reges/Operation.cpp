#include "reges/Operation.h"

#include "reges/NameTable.h"

namespace reges {

namespace {

constexpr NameTable<Operation, 8> kNames = {{
    {Operation::InregistrareSalariat, "InregistrareSalariat"},
    {Operation::ModificareSalariat, "ModificareSalariat"},
    {Operation::AdaugareContract, "AdaugareContract"},
    {Operation::ModificareContract, "ModificareContract"},
    {Operation::CorectieContract, "CorectieContract"},
    {Operation::SuspendareContract, "SuspendareContract"},
    {Operation::IncetareSuspendareContract, "IncetareSuspendareContract"},
    {Operation::IncetareContract, "IncetareContract"},
}};

} // namespace

QString operationName(Operation operation)
{
    return nameIn(kNames, operation);
}

std::optional<Operation> operationByName(const QString &name)
{
    return valueIn(kNames, name);
}

bool isEmployeeOperation(Operation operation)
{
    return operation == Operation::InregistrareSalariat ||
           operation == Operation::ModificareSalariat;
}

} // namespace reges
