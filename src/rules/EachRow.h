#pragma once

#include "core/DataModule.h"
#include "engine/sql/Query.h"

// Hands every row of one table of the database folder to read, the query standing on it.
template <typename Read>
void EachRow(DataModule &dm, const core::tables::TableDef &table, Read read)
{
    engine::Query q(dm.session());
    q.setSql({QStringLiteral("SELECT * FROM ") + dm.quotedTable(table)});
    q.open();
    for (q.first(); !q.eof(); q.next())
        read(q);
    q.close();
}
