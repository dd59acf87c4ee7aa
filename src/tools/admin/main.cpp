// vemora-admin: the upkeep of a database folder without the windows, for administrators and
// scripts. Errors print "vemora-admin: " and the reason on standard error and exit 1.
#include "CommandTable.h"

#include "files/Bookkeeping.h"
#include "VemoraVersion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

// Shared by --help and the usage error, so both show the same form, such as "expiring DIR [DAYS]".
QString synopsis(const admin::Command &command)
{
    return command.name + QLatin1Char(' ') + command.arguments.join(QLatin1Char(' '));
}

void printHelp(QTextStream &out)
{
    out << "usage: vemora-admin COMMAND ARGUMENTS...\n"
           "       vemora-admin --version\n\ncommands:\n";
    for (const admin::Command &command : admin::commands())
        out << "  " << synopsis(command) << "\n      " << command.summary << '\n';
}

int fail(const QString &text)
{
    QTextStream err(stderr);
    err << "vemora-admin: " << text << '\n';
    return 1;
}

// Bookkeeping files of the folder that the command found untrustworthy and left unused.
void reportSetAside()
{
    QTextStream err(stderr);
    for (const files::SetAside &notice : files::takeSetAside())
        err << "vemora-admin: " << files::describe(notice) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vemora"));
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (args.isEmpty())
        return fail(QStringLiteral("no command; see vemora-admin --help"));
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(out);
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "vemora-admin " VEMORA_VERSION "\n";
        return 0;
    }
    const admin::Command *command = admin::findCommand(args.first());
    if (!command)
        return fail(
            QStringLiteral("unknown command \"%1\"; see vemora-admin --help").arg(args.first()));
    args.removeFirst();
    const auto required = std::count_if(command->arguments.begin(), command->arguments.end(),
                                        [](const QString &a) { return !a.startsWith('['); });
    // A last argument written "[ARGS...]" takes any number.
    const bool open = !command->arguments.isEmpty() && command->arguments.last().endsWith("...]");
    if (args.size() < required || (!open && args.size() > command->arguments.size()))
        return fail(QStringLiteral("usage: vemora-admin ") + synopsis(*command));
    try {
        command->run(args, out);
    } catch (const std::exception &e) {
        out.flush();
        reportSetAside();
        return fail(QString::fromStdString(e.what()));
    }
    out.flush();
    reportSetAside();
    return 0;
}
