// The administrator password of a database folder, for the office's IT person when it is
// forgotten. The password is read from standard input, never from the command line, where
// other users of the machine could see it.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "admin/PasswordStore.h"

#include <iostream>
#include <string>

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

// The longest password the administration window takes.
constexpr int MaxPasswordLength = 32;

// One line of standard input without its line end; blanks belong to the password.
QString readPasswordLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        throw CommandError(QStringLiteral("no password line on standard input"));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

void setPassword(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    const QString typed = readPasswordLine();
    if (typed.size() > MaxPasswordLength)
        throw CommandError(
            QStringLiteral("the password is longer than %1 characters").arg(MaxPasswordLength));
    if (!folder.data().settingsDamage().isEmpty()) {
        const QString aside = folder.data().setDamagedSettingsAside();
        out << "the settings file was missing or damaged; a new one is in its place"
            << (aside.isEmpty() ? QString() : QStringLiteral(", the damaged one is ") + aside)
            << '\n';
    }
    PasswordStore(folder.data()).change(typed);
    out << (typed.isEmpty() ? "password switched off\n" : "password changed\n");
}

void checkPassword(const QStringList &args, QTextStream &)
{
    DatabaseFolder folder(args[0], Mode::MustExist);
    if (!PasswordStore(folder.data()).opensAdministration(readPasswordLine()))
        throw CommandError(QStringLiteral("the password does not open the administration"));
}

const CommandRegistration registrations[] = {
    CommandRegistration{{"password",
                         {"DIR"},
                         "store the administrator password read from standard input (one "
                         "line; an empty line switches the password off)",
                         40,
                         &setPassword}},
    CommandRegistration{{"check-password",
                         {"DIR"},
                         "exit 0 when the password read from standard input opens the "
                         "administration, 1 otherwise",
                         41,
                         &checkPassword}},
};

} // namespace

} // namespace admin
