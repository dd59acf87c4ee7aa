// The online employees' register: what is still to tell it, one message, linking a unit,
// sending a unit's entries.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "app/AppInfo.h"
#include "files/Files.h"
#include "reges/Localities.h"
#include "reges/Pending.h"
#include "reges/RegisterReader.h"
#include "reges/UnitLink.h"
#include "regesapi/ApiError.h"
#include "regesapi/UnitApiUser.h"
#include "regesapi/UnitSend.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace admin {

namespace {

bool unitExists(const reges::RegisterRows &rows, qint64 unitId)
{
    return std::any_of(rows.units.begin(), rows.units.end(),
                       [&](const reges::UnitRow &u) { return u.id == unitId; });
}

QString stateColumn(const reges::Entry &e)
{
    QString text = reges::entryStateText(e.state);
    if (e.state == reges::EntryState::Incomplete)
        text += QStringLiteral(": lipseste ") + e.missing.join(QStringLiteral(", "));
    else if (e.state == reges::EntryState::Refused && !e.explanation.isEmpty())
        text += QStringLiteral(": ") + e.explanation;
    return text;
}

void pending(const QStringList &args, QTextStream &out, bool all)
{
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    for (const reges::Entry &e : reges::workOutEntries(folder.data(), QDate::currentDate())) {
        if (!all && reges::isSettled(e.state))
            continue;
        out << e.messageId << '\t' << reges::operationName(e.operation) << '\t' << e.unitId << '\t'
            << e.employeeName << '\t' << e.contractNumber << '\t'
            << e.deadline.toString(QStringLiteral("dd.MM.yyyy")) << '\t' << stateColumn(e) << '\n';
    }
}

void message(const QStringList &args, QTextStream &out)
{
    if (args.size() != 4)
        throw CommandError(QStringLiteral("usage: reges DIR xml ID OUT.xml"));
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    const std::vector<reges::Entry> entries =
        reges::workOutEntries(folder.data(), QDate::currentDate());
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const reges::Entry &e) { return e.messageId == args[2]; });
    if (found == entries.end())
        throw CommandError(QStringLiteral("no entry with the id ") + args[2]);
    const reges::BuiltMessage built = reges::buildEntryMessage(
        *found, folder.data().WorkstationUser, app::kTitle, app::kVersionText);
    if (!built.missing.isEmpty())
        throw CommandError(QStringLiteral("incomplet: lipseste ") +
                           built.missing.join(QStringLiteral(", ")));
    if (!built.schemaErrors.isEmpty())
        throw CommandError(QStringLiteral("the message does not match the schema: ") +
                           built.schemaErrors.join(QStringLiteral("; ")));
    const QString destination = QDir::cleanPath(QDir().absoluteFilePath(args[3]));
    files::replaceFile(destination, built.xml, files::Permissions::Private);
    out << "writing " << destination << '\n';
}

// link IDUNIT --new | --salariat IDSAL GUID | --contract IDCIM GUID
//      | FILE... [--coloana CAMP=TITLU]...
void link(const QStringList &args, QTextStream &out)
{
    if (args.size() < 4)
        throw CommandError(QStringLiteral("usage: reges DIR link IDUNIT FILE... | --new"));
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    DataModule &data = folder.data();
    const qint64 unitId = idArgument(args[2]);
    const reges::RegisterRows rows = reges::readRegisterRows(data);
    if (!unitExists(rows, unitId))
        throw CommandError(QStringLiteral("no unit with IDUNIT ") + args[2]);
    const QDate today = QDate::currentDate();
    const QStringList rest = args.mid(3);
    if (rest == QStringList(QStringLiteral("--new"))) {
        reges::declareNew(data, unitId, today);
        out << "unitatea " << unitId << " este noua in registru\n";
        return;
    }
    if (rest.size() == 3 &&
        (rest[0] == QLatin1String("--salariat") || rest[0] == QLatin1String("--contract"))) {
        const qint64 id = idArgument(rest[1]);
        const bool contract = rest[0] == QLatin1String("--contract");
        try {
            reges::linkByHand(data, rows, contract ? 0 : id, contract ? id : 0, rest[2],
                              reges::Localities::carried(), today);
        } catch (const std::invalid_argument &e) {
            throw CommandError(QString::fromStdString(e.what()));
        }
        out << (contract ? "contractul " : "salariatul ") << id << " asociat cu " << rest[2]
            << '\n';
        return;
    }
    QMap<reges::ExportField, QString> named;
    QStringList paths;
    for (int i = 0; i < rest.size(); ++i) {
        if (rest[i] != QLatin1String("--coloana")) {
            paths.append(rest[i]);
            continue;
        }
        const QString pair = i + 1 < rest.size() ? rest[++i] : QString();
        const qsizetype eq = pair.indexOf(u'=');
        bool known = false;
        for (reges::ExportField field :
             {reges::ExportField::EmployeeRef, reges::ExportField::ContractRef,
              reges::ExportField::Cnp, reges::ExportField::ContractNumber,
              reges::ExportField::ContractDate}) {
            if (eq > 0 && reges::comparableTitle(pair.left(eq)) ==
                              reges::comparableTitle(reges::exportFieldTitle(field))) {
                named.insert(field, pair.mid(eq + 1));
                known = true;
            }
        }
        if (!known)
            throw CommandError(QStringLiteral("--coloana takes FIELD=TITLE, FIELD one of "
                                              "\"Referinta salariat\", \"Referinta contract\", "
                                              "\"CNP\", \"Numar contract\", \"Data contract\": ") +
                               pair);
    }
    std::vector<reges::ExportRecord> records;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw CommandError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") +
                               file.errorString());
        try {
            const reges::ExportReading reading = reges::readExport(file.readAll(), named);
            if (!reading.unrecognised.isEmpty())
                out << "coloane necunoscute in " << path << ": "
                    << reading.unrecognised.join(QStringLiteral(", ")) << '\n';
            records.insert(records.end(), reading.records.begin(), reading.records.end());
        } catch (const std::runtime_error &e) {
            throw CommandError(path + QStringLiteral(": ") + QString::fromStdString(e.what()));
        }
    }
    const reges::LinkReport report = reges::matchExport(rows, unitId, records);
    for (const QString &line : report.lines())
        out << line << '\n';
    reges::storeLink(data, rows, unitId, report, reges::Localities::carried(), today);
}

// send IDUNIT [--api URL] [--sign-on URL] [--client-secret S]: the API user and its password
// come on standard input, one line each, never as arguments (which every user of the machine
// can read).
void send(const QStringList &args, QTextStream &out)
{
    if (args.size() < 3 || args.size() % 2 == 0)
        throw CommandError(QStringLiteral("usage: reges DIR send IDUNIT [--api URL] [--sign-on "
                                          "URL] [--client-secret S]"));
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    DataModule &data = folder.data();
    const qint64 unitId = idArgument(args[2]);
    if (!unitExists(reges::readRegisterRows(data), unitId))
        throw CommandError(QStringLiteral("no unit with IDUNIT ") + args[2]);
    regesapi::ApiAddresses addresses = regesapi::machineAddresses(data);
    for (int i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--api"))
            addresses.api = QUrl(args[i + 1]);
        else if (args[i] == QLatin1String("--sign-on"))
            addresses.signOn = QUrl(args[i + 1]);
        else if (args[i] == QLatin1String("--client-secret"))
            addresses.clientSecret = args[i + 1];
        else
            throw CommandError(QStringLiteral("unknown option ") + args[i]);
    }
    const QString problem = regesapi::configurationProblem(addresses);
    if (!problem.isEmpty())
        throw CommandError(problem);
    QTextStream in(stdin);
    const QString user = in.readLine().trimmed();
    const QString password = in.readLine();
    if (user.isEmpty() || password.isEmpty())
        throw CommandError(QStringLiteral("the API user and its password are read from standard "
                                          "input, one line each"));

    regesapi::SignOn signOn(addresses, user, password);
    regesapi::RegisterApi api(signOn);
    const QDate today = QDate::currentDate();
    regesapi::SendSummary summary;
    try {
        summary = regesapi::sendUnit(
            data, api, unitId, [&] { return reges::workOutEntries(data, today); },
            {user, app::kTitle, app::kVersionText}, addresses.wait,
            [&](const QString &line) { out << line << '\n'
                                           << Qt::flush; });
    } catch (const regesapi::ApiError &e) {
        throw CommandError(e.userText());
    }
    regesapi::keepApiUser(data, unitId, user);
    const auto print = [&](const char *what, const QStringList &lines) {
        for (const QString &line : lines)
            out << what << '\t' << line << '\n';
    };
    print("acceptat", summary.accepted);
    print("refuzat", summary.refused);
    print("in asteptare", summary.waiting);
    print("incomplet", summary.incomplete);
    if (!summary.refused.isEmpty())
        throw CommandError(QStringLiteral("%1 refuzate de REGES").arg(summary.refused.size()));
}

void reges(const QStringList &args, QTextStream &out)
{
    const QString what = args[1];
    if (what == QLatin1String("pending") && args.size() <= 3) {
        if (args.size() == 3 && args[2] != QLatin1String("--all"))
            throw CommandError(QStringLiteral("pending takes only --all"));
        pending(args, out, args.size() == 3);
    } else if (what == QLatin1String("xml")) {
        message(args, out);
    } else if (what == QLatin1String("link")) {
        link(args, out);
    } else if (what == QLatin1String("send")) {
        send(args, out);
    } else {
        throw CommandError(QStringLiteral("reges DIR takes pending [--all], xml ID OUT.xml, "
                                          "link IDUNIT FILE... | --new or send IDUNIT, not ") +
                           what);
    }
}

const CommandRegistration registration{
    {"reges",
     {"DIR", "WHAT", "[ARGS...]"},
     "the online register: \"pending [--all]\" lists the entries not yet accepted (with --all "
     "every one), tab-separated: id, operation, IDUNIT, employee, contract, deadline, state; "
     "\"xml ID OUT.xml\" writes one message; \"link IDUNIT FILE...\" imports the unit's ids from "
     "its export files (\"--coloana FIELD=TITLE\" names a column), \"link IDUNIT --new\" declares "
     "it new, \"link IDUNIT --salariat IDSAL GUID\" or \"--contract IDCIM GUID\" links one; "
     "\"send IDUNIT [--api URL] [--sign-on URL] [--client-secret S]\" sends what the unit has to "
     "send, the API user and its password read from standard input, one line each",
     80,
     &reges}};

} // namespace

} // namespace admin
