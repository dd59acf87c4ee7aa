#pragma once

#include "core/TableSchemas.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class DataModule;

// What the online register was last told, kept beside the register in the table "Reges":
// one row per message (its id fixed for life), and one row per unit saying how the unit was
// linked to the register. The pending list is worked out from these rows and the register;
// nothing is queued at the moment of a change.
namespace reges {

// A stored row's state. Entries still to send or incomplete are worked out, never stored.
enum class StoredState
{
    Sending,       // written before the message leaves, so a resend reuses its id
    Sent,          // the register gave a receipt
    Accepted,      // the register's result was a success; its ids are kept
    Refused,       // the register's result was a failure; its explanation is kept
    EnteredByHand, // the clerk typed it in the register's web application
    Imported,      // read from the register's export files while linking the unit
    DeclaredNew,   // a unit's row: the clerk declared the unit new to the register
};

QString storedStateText(StoredState state); // the stored word: "trimis", "acceptat", ...
std::optional<StoredState> storedStateByText(const QString &text);

// The operation text of a unit's link row (not a message of the register).
inline const QString kUnitLink = QStringLiteral("AsociereUnitate");

struct StoredEntry
{
    QString messageId; // GUID, the row's key
    QString operation; // the register's operation name, or kUnitLink
    qint64 unitId = 0;
    qint64 employeeId = 0;
    qint64 contractId = 0;
    qint64 actId = 0;
    StoredState state = StoredState::Sending;
    QDate changed;       // when the state was last set
    QString receipt;     // the register's ResponseId
    QString employeeRef; // the register's id of the employee
    QString contractRef; // the register's id of the contract, from its AdaugareContract
    QString explanation; // a refusal's text
    QString values;      // what was sent, as sentValues() wrote it

    // Whether the register holds what this row says (accepted, typed in by hand, imported).
    bool settled() const;
};

// The table: file "Reges.dbf", keyed by MSGID.
const core::tables::TableDef &entriesTable();

// Creates the table when the database folder lacks it.
void CreateEntriesTable(DataModule &dm);

// Every row, in file order. A database without the table reads as having none.
std::vector<StoredEntry> ReadEntries(DataModule &dm);

// Writes the row of entry.messageId, replacing the stored one, in one change of the table.
void WriteEntry(DataModule &dm, const StoredEntry &entry);
// The same for several rows, all in one change; with logText, its action-log entry goes in
// that same change, so the log never tells of a row that was not written.
void WriteEntries(DataModule &dm, const std::vector<StoredEntry> &entries,
                  const QString &logText = {});

// A new message id (a random GUID in lower case, without braces).
QString newMessageId();

} // namespace reges
