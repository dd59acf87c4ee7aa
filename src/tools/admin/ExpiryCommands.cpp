// The contracts that end, for a scheduled job.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "engine/dbf/Value.h"
#include "rules/ExpiringContracts.h"

#include <QDate>

namespace admin {

namespace {

// Accepts 0 and 3650 themselves. "3651", "-1" and "ten" are refused, and a number too large for
// int is caught through ok.
int daysArgument(const QString &text)
{
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok || days < 0 || days > 3650)
        throw CommandError(QStringLiteral("not a number of days from 0 to 3650: ") + text);
    return days;
}

// One line per contract: unit, employee, contract number, its date, stop date, days left.
void expiring(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    // DAYS is the optional argument, so args holds one or two entries here. Without it the limit
    // comes from WarningDays, which needs the opened folder, and does not pass through the range
    // check of daysArgument.
    const int days = args.size() > 1 ? daysArgument(args[1]) : expiry::WarningDays(folder.data());
    for (const expiry::ExpiringContract &c :
         expiry::ReadExpiringContracts(folder.data(), QDate::currentDate(), days))
        out << c.unitName << '\t' << c.employeeName << '\t' << c.number << '\t'
            << engine::formatDate(c.contractDate) << '\t' << engine::formatDate(c.stopDate) << '\t'
            << c.daysLeft << '\n';
}

// The square brackets around DAYS are what main looks at to let the argument be left off.
const CommandRegistration registration{
    {"expiring",
     {"DIR", "[DAYS]"},
     "list the fixed-term contracts of DIR ending within DAYS days (the computer's setting, "
     "30 unless set) or ended without a later act, tab-separated",
     75,
     &expiring}};

} // namespace

} // namespace admin
