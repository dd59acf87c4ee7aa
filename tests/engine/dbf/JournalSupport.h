#pragma once

// What the journal tests share: a table of kRows records, the states a change of all of them
// may leave, and how the engine and dbfread see them.
#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace dbftest {

constexpr int kRows = 40;
constexpr int kNewSeq = 7;

// The bytes of a table of kRows live records, worker r and sequence 0 each.
QByteArray fixtureBytes(const QString &folder);

enum class State
{
    Old,
    Rewritten,
    Erased,
    Mixed
};

// What the engine reads (after putting back a change left unfinished): every record whole,
// and all of them old, all rewritten or all deleted.
State stateOf(const QString &path);

// The live sequence numbers of each file as dbfread reads them, one list per file.
QJsonArray peerRows(const QStringList &paths);
// The same as the engine reads them.
QJsonArray liveSeqs(const QString &path);

// Journals still holding a change once the tables were read; with sets, the markers of
// transactions too (a transaction killed before its first journal leaves a marker, cleared
// a minute later).
bool leftovers(const QString &folder, bool sets = true);

} // namespace dbftest
