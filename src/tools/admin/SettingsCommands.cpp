// Commands on the settings file of a database folder.
#include "CommandTable.h"
#include "DatabaseFolder.h"

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

void get(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    // A missing value prints as an empty line with status 0, so a script cannot tell it from a
    // value stored empty.
    out << folder.data().ReadSetting(args[1], args[2]) << '\n';
}

void set(const QStringList &args, QTextStream &)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    // Success prints nothing; a failure thrown from here reaches main, which reports it and exits
    // 1.
    folder.data().WriteSetting(args[1], args[2], args[3]);
}

// Orders 20 and 21 put these after the database commands in --help.
const CommandRegistration registrations[] = {
    CommandRegistration{{"get",
                         {"DIR", "SECTION", "KEY"},
                         "print a value of DIR/Vemora.set (empty when absent)",
                         20,
                         &get}},
    CommandRegistration{
        {"set", {"DIR", "SECTION", "KEY", "VALUE"}, "write a value of DIR/Vemora.set", 21, &set}},
};

} // namespace

} // namespace admin
