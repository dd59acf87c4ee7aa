#pragma once

#include "core/DataModule.h"
#include "engine/sql/Query.h"

// Hands every row of one table of the database folder to read, the query standing on it;
// with a condition ("WHERE ..."), only the rows it lets through.
template <typename Read>
void EachRow(DataModule &dm, const core::tables::TableDef &table, Read read,
             const QString &condition = {})
{
    engine::Query q(dm.session());
    QStringList sql{QStringLiteral("SELECT * FROM ") + dm.quotedTable(table)};
    if (!condition.isEmpty())
        sql << condition;
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        read(q);
    q.close();
}
