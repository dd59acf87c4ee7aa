#pragma once

// What the concurrency tests and their worker processes agree on: the layout of the shared
// tables and a text that makes every record checkable on its own.
#include "engine/dbf/TableStore.h"

#include <QByteArray>
#include <QList>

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

} // namespace dbftest
