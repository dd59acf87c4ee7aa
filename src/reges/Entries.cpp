#include "reges/Entries.h"

#include "core/DataModule.h"
#include "engine/sql/SqlLiteral.h"
#include "reges/NameTable.h"
#include "rules/EachRow.h"

#include <QUuid>

#include <array>
#include <utility>

namespace reges {

namespace {

// A copy of the values sent is longer than one text column can hold.
constexpr int kValuesColumnWidth = 250;
const std::array<QString, 2> kValuesColumns = {QStringLiteral("VALORI1"),
                                               QStringLiteral("VALORI2")};

constexpr NameTable<StoredState, 7> kStateWords = {{
    {StoredState::Sending, "in curs"},
    {StoredState::Sent, "trimis"},
    {StoredState::Accepted, "acceptat"},
    {StoredState::Refused, "refuzat"},
    {StoredState::EnteredByHand, "manual"},
    {StoredState::Imported, "importat"},
    {StoredState::DeclaredNew, "nou"},
}};

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString storedStateText(StoredState state)
{
    return nameIn(kStateWords, state);
}

std::optional<StoredState> storedStateByText(const QString &text)
{
    return valueIn(kStateWords, text);
}

bool StoredEntry::settled() const
{
    return state == StoredState::Accepted || state == StoredState::EnteredByHand ||
           state == StoredState::Imported;
}

const core::tables::TableDef &entriesTable()
{
    static const core::tables::TableDef table = {
        QStringLiteral("Reges"),
        QStringLiteral("Reges.dbf"),
        QStringLiteral("MSGID"),
        {QStringLiteral("MSGID CHAR(36)"), QStringLiteral("OPERATIE CHAR(40)"),
         QStringLiteral("IDUNIT DECIMAL(10,0)"), QStringLiteral("IDSAL DECIMAL(10,0)"),
         QStringLiteral("IDCIM DECIMAL(10,0)"), QStringLiteral("IDACT DECIMAL(10,0)"),
         QStringLiteral("STARE CHAR(12)"), QStringLiteral("DATAS DATE"),
         QStringLiteral("RECIPISA CHAR(36)"), QStringLiteral("REFSAL CHAR(36)"),
         QStringLiteral("REFCIM CHAR(36)"), QStringLiteral("EXPLICATIE CHAR(250)"),
         QStringLiteral("VALORI1 CHAR(250)"), QStringLiteral("VALORI2 CHAR(250)")}};
    return table;
}

void CreateEntriesTable(DataModule &dm)
{
    const core::tables::TableDef &table = entriesTable();
    if (dm.session().tables().exists(dm.tablePath(table)))
        return;
    dm.Sx().setSql(core::tables::createStatement(table, dm.quotedTable(table)));
    dm.Sx().execSql();
}

std::vector<StoredEntry> ReadEntries(DataModule &dm)
{
    std::vector<StoredEntry> entries;
    const core::tables::TableDef &table = entriesTable();
    if (!dm.session().tables().exists(dm.tablePath(table)))
        return entries;
    EachRow(dm, table, [&](const engine::Query &q) {
        StoredEntry e;
        e.messageId = q.asString(QStringLiteral("MSGID"));
        e.operation = q.asString(QStringLiteral("OPERATIE"));
        e.unitId = q.asInteger(QStringLiteral("IDUNIT"));
        e.employeeId = q.asInteger(QStringLiteral("IDSAL"));
        e.contractId = q.asInteger(QStringLiteral("IDCIM"));
        e.actId = q.asInteger(QStringLiteral("IDACT"));
        // A state this program does not know (a later version's) is kept as sent: it stays
        // listed, and nothing is sent again under a new id.
        e.state =
            storedStateByText(q.asString(QStringLiteral("STARE"))).value_or(StoredState::Sent);
        e.changed = q.asDate(QStringLiteral("DATAS"));
        e.receipt = q.asString(QStringLiteral("RECIPISA"));
        e.employeeRef = q.asString(QStringLiteral("REFSAL"));
        e.contractRef = q.asString(QStringLiteral("REFCIM"));
        e.explanation = q.asString(QStringLiteral("EXPLICATIE"));
        // The first column lost its trailing blanks when read; the copy never ends in one.
        e.values = q.asString(kValuesColumns[0]).leftJustified(kValuesColumnWidth) +
                   q.asString(kValuesColumns[1]);
        while (e.values.endsWith(' '))
            e.values.chop(1);
        entries.push_back(std::move(e));
    });
    return entries;
}

namespace {

void replaceRow(DataModule &dm, const StoredEntry &entry)
{
    const core::tables::TableDef &table = entriesTable();
    const QString key = engine::textLiteral(entry.messageId);
    QStringList columns = {
        QStringLiteral("MSGID"),  QStringLiteral("OPERATIE"), QStringLiteral("IDUNIT"),
        QStringLiteral("IDSAL"),  QStringLiteral("IDCIM"),    QStringLiteral("IDACT"),
        QStringLiteral("STARE"),  QStringLiteral("DATAS"),    QStringLiteral("RECIPISA"),
        QStringLiteral("REFSAL"), QStringLiteral("REFCIM"),   QStringLiteral("EXPLICATIE")};
    QStringList values = {key,
                          engine::textLiteral(entry.operation),
                          number(entry.unitId),
                          number(entry.employeeId),
                          number(entry.contractId),
                          number(entry.actId),
                          engine::textLiteral(storedStateText(entry.state)),
                          engine::dateLiteral(entry.changed),
                          engine::textLiteral(entry.receipt),
                          engine::textLiteral(entry.employeeRef),
                          engine::textLiteral(entry.contractRef),
                          engine::textLiteral(entry.explanation.left(250))};
    for (int i = 0; i < int(kValuesColumns.size()); ++i) {
        columns.append(kValuesColumns[i]);
        values.append(
            engine::textLiteral(entry.values.mid(i * kValuesColumnWidth, kValuesColumnWidth)));
    }
    dm.Sx().setSql({QStringLiteral("DELETE FROM ") + dm.quotedTable(table),
                    QStringLiteral("WHERE MSGID=") + key});
    dm.Sx().execSql();
    dm.Sx().setSql({QStringLiteral("INSERT INTO ") + dm.quotedTable(table) + QStringLiteral(" (") +
                        columns.join(',') + QStringLiteral(")"),
                    QStringLiteral("VALUES (") + values.join(',') + QStringLiteral(")")});
    dm.Sx().execSql();
}

} // namespace

void WriteEntry(DataModule &dm, const StoredEntry &entry)
{
    WriteEntries(dm, {entry});
}

void WriteEntries(DataModule &dm, const std::vector<StoredEntry> &entries, const QString &logText)
{
    CreateEntriesTable(dm);
    const auto write = [&] {
        for (const StoredEntry &entry : entries)
            replaceRow(dm, entry);
        if (!logText.isEmpty())
            dm.AddLog(logText);
    };
    if (logText.isEmpty())
        dm.inOneChange({entriesTable()}, write);
    else
        dm.inOneChange({entriesTable(), core::tables::actionLog()}, write);
}

QString newMessageId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace reges
