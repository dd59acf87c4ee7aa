#include "regesapi/UnitSend.h"

#include <QHash>

namespace regesapi {

namespace {

using reges::Entry;
using reges::EntryState;
using reges::Operation;

int roundOf(Operation operation)
{
    if (reges::isEmployeeOperation(operation))
        return 0;
    return operation == Operation::AdaugareContract ? 1 : 2;
}

bool goesNow(const Entry &entry)
{
    return entry.state == EntryState::ToSend || entry.state == EntryState::Sending;
}

reges::StoredEntry storedFrom(const Entry &entry)
{
    reges::StoredEntry stored;
    stored.messageId = entry.messageId;
    stored.operation = reges::operationName(entry.operation);
    stored.unitId = entry.unitId;
    stored.employeeId = entry.employeeId;
    stored.contractId = entry.contractId;
    stored.actId = entry.actId;
    stored.employeeRef = entry.facts.employeeRef;
    stored.contractRef = entry.facts.contractRef;
    stored.values = entry.values;
    return stored;
}

QString lineOf(const Entry &entry)
{
    QString line =
        reges::operationName(entry.operation) + QStringLiteral(": ") + entry.employeeName;
    if (!entry.contractNumber.isEmpty())
        line += QStringLiteral(", contract ") + entry.contractNumber;
    return line;
}

} // namespace

SendSummary sendUnit(DataModule &dm, RegisterApi &api, qint64 unitId, const WorkOut &workOut,
                     const Sender &sender, std::chrono::milliseconds resultWait,
                     const RegisterExchange::Report &report)
{
    RegisterExchange exchange(dm, api, resultWait, report);
    QHash<QString, QString> sent; // message id -> the clerk's line for it
    for (int round = 0; round < 3; ++round) {
        bool any = false;
        for (const Entry &entry : workOut()) {
            if (entry.unitId != unitId || roundOf(entry.operation) != round || !goesNow(entry))
                continue;
            const reges::BuiltMessage built =
                reges::buildEntryMessage(entry, sender.user, sender.application, sender.version);
            if (!built.ready())
                continue;
            exchange.send({storedFrom(entry), built.xml});
            sent.insert(entry.messageId, lineOf(entry));
            any = true;
        }
        if (any)
            exchange.collectResults(resultWait);
    }

    SendSummary summary;
    for (const Entry &entry : workOut())
        if (entry.unitId == unitId && entry.state == EntryState::Incomplete)
            summary.incomplete.append(lineOf(entry) + QStringLiteral(" (") +
                                      entry.missing.join(QStringLiteral(", ")) + u')');
    // What was sent is read back as stored: once settled, an entry is no longer worked out.
    for (const reges::StoredEntry &stored : reges::ReadEntries(dm)) {
        const auto line = sent.constFind(stored.messageId);
        if (line == sent.cend())
            continue;
        if (stored.state == reges::StoredState::Accepted)
            summary.accepted.append(*line);
        else if (stored.state == reges::StoredState::Refused)
            summary.refused.append(*line + QStringLiteral(": ") + stored.explanation);
        else
            summary.waiting.append(*line);
    }
    return summary;
}

} // namespace regesapi
