#include "reges/Operation.h"

#include <array>
#include <utility>

namespace reges {

namespace {

constexpr std::array<std::pair<Operation, const char *>, 7> kNames = {{
    {Operation::InregistrareSalariat, "InregistrareSalariat"},
    {Operation::ModificareSalariat, "ModificareSalariat"},
    {Operation::AdaugareContract, "AdaugareContract"},
    {Operation::ModificareContract, "ModificareContract"},
    {Operation::SuspendareContract, "SuspendareContract"},
    {Operation::IncetareSuspendareContract, "IncetareSuspendareContract"},
    {Operation::IncetareContract, "IncetareContract"},
}};

} // namespace

QString operationName(Operation operation)
{
    for (const auto &[op, name] : kNames) {
        if (op == operation)
            return QLatin1String(name);
    }
    return {};
}

std::optional<Operation> operationByName(const QString &name)
{
    for (const auto &[op, text] : kNames) {
        if (name == QLatin1String(text))
            return op;
    }
    return std::nullopt;
}

bool isEmployeeOperation(Operation operation)
{
    return operation == Operation::InregistrareSalariat ||
           operation == Operation::ModificareSalariat;
}

} // namespace reges
