#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

// The commands of vemora-admin. Each group of commands lives in its own source file and adds
// itself with one static CommandRegistration, so a new group is a new file:
//
//   static const CommandRegistration reg{{"check-password", {"DIR"}, "...", 40, &run}};
namespace admin {

// A failure the user can correct; main prints "vemora-admin: " + the text and exits 1.
class CommandError : public std::runtime_error
{
public:
    explicit CommandError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

struct Command
{
    QString name;          // "next-id"
    QStringList arguments; // {"DIR", "KEY"} are required; "[DAYS]" may be left off at the end;
                           // a last "[ARGS...]" takes any number
    QString summary;       // one line for --help
    int order = 0;         // place in --help; groups use tens (10 database, 20 settings, ...)
    // Runs with the arguments after the name; writes its results to out.
    std::function<void(const QStringList &arguments, QTextStream &out)> run;
};

// All registered commands, in --help order.
const std::vector<Command> &commands();
const Command *findCommand(const QString &name);

struct CommandRegistration
{
    explicit CommandRegistration(Command command);
};

} // namespace admin
