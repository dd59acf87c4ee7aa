#pragma once

// What the concurrency tests and their worker processes agree on: the layout of the shared
// tables and a text that makes every record checkable on its own.
#include "engine/dbf/TableStore.h"

#include <QByteArray>
#include <QList>

#include <numeric>
#include <vector>

namespace dbftest {

inline const QList<engine::FieldDef> kWorkFields = {{"WORKER", engine::FieldType::Numeric, 4},
                                                    {"SEQ", engine::FieldType::Numeric, 8},
                                                    {"TXT", engine::FieldType::Character, 240}};
inline const QList<engine::FieldDef> kCounterFields = {{"N", engine::FieldType::Numeric, 10}};

// Fills the text field; a record whose text is not the pattern of its own numbers is torn.
inline QByteArray pattern(int worker, int seq)
{
    const QByteArray unit = "w" + QByteArray::number(worker) + "s" + QByteArray::number(seq) + ";";
    return unit.repeated(240 / unit.size() + 1).left(240);
}

inline QByteArray workRecord(int worker, int seq)
{
    return engine::encodeRecord(kWorkFields,
                                {engine::Value::number(worker), engine::Value::number(seq),
                                 engine::Value::text(pattern(worker, seq))});
}

inline bool isWhole(const engine::DbfTable &t, int record)
{
    const int worker = int(t.value(record, 0).toNumber());
    const int seq = int(t.value(record, 1).toNumber());
    return t.value(record, 0).isNumber() && t.value(record, 1).isNumber() &&
           t.value(record, 2).toText() == pattern(worker, seq);
}

// The changes of many records the journal tests cut short: SEQ put into every record, and
// every live record marked deleted, each in one change.
inline void rewriteAll(engine::TableStore &store, const QString &table, int seq)
{
    engine::TableWriter w(store, table);
    const engine::TablePtr t = w.current();
    std::vector<int> all(size_t(t->recordCount()));
    std::iota(all.begin(), all.end(), 0);
    w.willChange(all);
    for (int r : all)
        w.overwrite(r, workRecord(int(t->value(r, 0).toNumber()), seq));
    w.commit();
}

inline void eraseAll(engine::TableStore &store, const QString &table)
{
    engine::TableWriter w(store, table);
    const engine::TablePtr t = w.current();
    std::vector<int> live;
    for (int r = 0; r < t->recordCount(); ++r) {
        if (!t->isDeleted(r))
            live.push_back(r);
    }
    w.willChange(live);
    for (int r : live)
        w.markDeleted(r);
    w.commit();
}

} // namespace dbftest
