#pragma once

#include "reges/Deadlines.h"
#include "reges/Entries.h"
#include "reges/Message.h"
#include "reges/RegisterRows.h"

#include <QUuid>

#include <vector>

class DataModule;

// What the online register must be told, worked out from the register as it is and from what
// it was last told (the stored entries), never queued at the moment of a change: a change made
// on another workstation, by an earlier installation or by a tool is found as well.
//
// A unit is linked first (its register ids imported, or declared new to the register); events
// that took effect before it was linked are the register's already. Until then its entries
// are worked out as of today and show "neasociat". Employees come before their contracts;
// a contract's id is the one its AdaugareContract (or the export) gave, never a later Ref.
namespace reges {

class Localities;

enum class EntryState
{
    ToSend,
    Incomplete,
    Unlinked,
    Sending,
    Sent,
    Refused,
    Accepted,
    EnteredByHand,
    Imported,
};

// The state as the clerk reads it: "de trimis", "incomplet", "neasociat", ...
QString entryStateText(EntryState state);
// Accepted, entered by hand or imported: the register holds it.
bool isSettled(EntryState state);

struct Entry
{
    QString messageId;
    Operation operation = Operation::InregistrareSalariat;
    qint64 unitId = 0;
    qint64 employeeId = 0;
    qint64 contractId = 0;
    qint64 actId = 0;
    QString employeeName;
    QString contractNumber;
    Event event = Event::Hire;
    QDate effective; // when what it tells takes effect
    QDate deadline;
    EntryState state = EntryState::ToSend;
    QStringList missing;
    QString explanation; // a refusal's
    MessageFacts facts;  // header without its time and session: buildEntryMessage stamps them
    QString values;      // what it tells, as kept once sent

    // Whether it is stored (sent, settled, ...) rather than only worked out.
    bool stored() const { return state >= EntryState::Sending; }
};

// Every entry of the register: those still to tell and those told, by unit, employees first,
// then by deadline. messageIds gives each entry not yet stored its id, the same on every
// workstation and at every run until it is stored with it.
std::vector<Entry> workOutEntries(const RegisterRows &rows, const std::vector<StoredEntry> &stored,
                                  const Localities &localities, const QDate &today,
                                  const QUuid &messageIds);

// The same over a database folder: its register and its stored entries, read once each.
std::vector<Entry> workOutEntries(DataModule &dm, const QDate &today);

// The space of the ids given to entries not yet stored: one per database, kept in its settings
// (REGES/SPATIU) from the first link of a unit on; ensureMessageIdSpace makes it.
QUuid messageIdSpace(const DataModule &dm);
void ensureMessageIdSpace(DataModule &dm);

// The entry's message, stamped now for user, built and checked.
BuiltMessage buildEntryMessage(const Entry &entry, const QString &user, const QString &application,
                               const QString &version);

} // namespace reges
