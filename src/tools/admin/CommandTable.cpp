#include "CommandTable.h"

#include <algorithm>

namespace admin {

namespace {

// Built on first use: registrations run during static initialisation, in any file order.
std::vector<Command> &table()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace

const std::vector<Command> &commands()
{
    return table();
}

const Command *findCommand(const QString &name)
{
    for (const Command &command : table()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

CommandRegistration::CommandRegistration(Command command)
{
    std::vector<Command> &all = table();
    const auto place =
        std::upper_bound(all.begin(), all.end(), command.order,
                         [](int order, const Command &existing) { return order < existing.order; });
    all.insert(place, std::move(command));
}

} // namespace admin
