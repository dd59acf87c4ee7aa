// The online register's pending list worked out over the office data (every unit linked, half
// the contracts already accepted), and one message built and checked against the schema.
#include "framework/Bench.h"

#include "../engine/OfficeData.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "reges/Localities.h"
#include "reges/Pending.h"
#include "reges/RegisterReader.h"

#include <QUuid>

namespace {

using namespace reges;

// What the register would have been told: each unit declared new, half the employees and
// their contracts accepted.
std::vector<StoredEntry> told(const RegisterRows &rows)
{
    std::vector<StoredEntry> stored;
    for (const UnitRow &u : rows.units) {
        StoredEntry link;
        link.messageId = newMessageId();
        link.operation = kUnitLink;
        link.unitId = u.id;
        link.state = StoredState::DeclaredNew;
        link.changed = QDate(2020, 1, 1);
        stored.push_back(link);
    }
    for (const ContractRow &c : rows.contracts) {
        if (c.employeeId % 2 != 0)
            continue;
        StoredEntry e;
        e.messageId = newMessageId();
        e.operation = QStringLiteral("AdaugareContract");
        e.unitId = c.unitId;
        e.employeeId = c.employeeId;
        e.contractId = c.id;
        e.state = StoredState::Accepted;
        e.changed = QDate(2020, 1, 1);
        e.contractRef = newMessageId();
        stored.push_back(e);
        e.operation = QStringLiteral("InregistrareSalariat");
        e.contractId = 0;
        e.messageId = newMessageId();
        e.employeeRef = newMessageId();
        stored.push_back(e);
    }
    return stored;
}

} // namespace

VEMORA_BENCH(reges_pending, 60)
{
    const officedata::Paths paths = officedata::prepare(ctx.cacheFolder(), ctx.scale());
    engine::Session session;
    DataModule dm(session);
    dm.DataFolder = dm.LocalDataFolder = dm.ProgramFolder = paths.dbfFolder;
    const Localities &localities = Localities::carried();
    const QDate today(2025, 6, 2);
    const QUuid space = QUuid::createUuid();
    std::vector<StoredEntry> stored = told(readRegisterRows(dm));
    std::size_t count = 0;
    const double ms = ctx.median([&] {
        count = workOutEntries(readRegisterRows(dm), stored, localities, today, space).size();
    });
    ctx.figure(QStringLiteral("reges-pending"), ms);
    RegisterRows once;
    ctx.figure(QStringLiteral("reges-pending-read"),
               ctx.median([&] { once = readRegisterRows(dm); }));
    ctx.figure(QStringLiteral("reges-pending-workout"), ctx.median([&] {
        count = workOutEntries(once, stored, localities, today, space).size();
    }));
    ctx.line(QStringLiteral("reges-pending entries %1").arg(count));

    // One entry's message, built from its facts and checked against the carried schema.
    RegisterRows rows = readRegisterRows(dm);
    const std::vector<Entry> entries = workOutEntries(rows, stored, localities, today, space);
    const auto add = std::find_if(entries.begin(), entries.end(), [](const Entry &e) {
        return e.operation == Operation::AdaugareContract && !isSettled(e.state);
    });
    if (add == entries.end())
        return;
    Entry entry = *add;
    entry.facts.employeeRef = newMessageId();
    bool ready = false;
    const double build = ctx.median([&] {
        ready = buildEntryMessage(entry, QStringLiteral("bench"), QStringLiteral("Vemora"),
                                  QStringLiteral("1"))
                    .ready();
    });
    ctx.figure(QStringLiteral("reges-message"), build);
    if (!ready)
        ctx.line(QStringLiteral("reges-message NOT READY: the office data lacks what it needs"));
}
