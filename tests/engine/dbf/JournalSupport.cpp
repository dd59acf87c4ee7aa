/*
 * Builds the starting table for the journal tests and judges what a killed change left behind.
 * fixtureBytes gives the bytes a table is reset to. Afterwards stateOf reads the table through the
 * engine, which puts back an unfinished change, so it has to run before leftovers or peerRows look
 * at the files.
 */
#include "JournalSupport.h"

#include "DbfTestSupport.h"
#include "WorkerProtocol.h"

#include "engine/dbf/Journal.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace engine;

namespace dbftest {

QByteArray fixtureBytes(const QString &folder)
{
    const QString path = folder + QStringLiteral("/fixture.dbf");
    TableStore store;
    store.create(path, kWorkFields);
    {
        // The scope ends the writer before the file is read back.
        TableWriter w(store, path);
        for (int r = 0; r < kRows; ++r)
            w.append(workRecord(r, 0));
    }
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

State stateOf(const QString &path)
{
    // A fresh store has no cached picture, so the answer comes from the disk.
    const TablePtr t = TableStore().read(path);
    if (t->recordCount() != kRows)
        return State::Mixed;
    int old = 0, rewritten = 0, erased = 0;
    for (int r = 0; r < kRows; ++r) {
        if (!isWhole(*t, r) || int(t->value(r, 0).toNumber()) != r)
            return State::Mixed;
        const int seq = int(t->value(r, 1).toNumber());
        // A deleted row counts only with its old sequence 0, since erasing changes just the flag.
        // A row that fits no counter keeps all three below kRows, and the result is Mixed.
        if (t->isDeleted(r))
            erased += seq == 0;
        else if (seq == 0)
            ++old;
        else if (seq == kNewSeq)
            ++rewritten;
    }
    if (old == kRows)
        return State::Old;
    if (rewritten == kRows)
        return State::Rewritten;
    return erased == kRows ? State::Erased : State::Mixed;
}

QJsonArray peerRows(const QStringList &paths)
{
    return QJsonDocument::fromJson(runPython(R"(
import json, sys
from dbfread import DBF
print(json.dumps([[int(r['SEQ']) for r in DBF(p, encoding='cp1250')] for p in sys.argv[1:]]))
)",
                                             paths))
        .array();
}

QJsonArray liveSeqs(const QString &path)
{
    const TablePtr t = TableStore().read(path);
    QJsonArray out;
    for (int r = 0; r < t->recordCount(); ++r) {
        if (!t->isDeleted(r))
            out.append(int(t->value(r, 1).toNumber()));
    }
    return out;
}

bool leftovers(const QString &folder, bool sets)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (Journal::isJournalName(name) &&
            Journal::pending(dir.filePath(name.chopped(int(Journal::pathFor({}).size())))))
            return true;
        if (sets && Journal::isSetName(name))
            return true;
    }
    return false;
}

} // namespace dbftest
