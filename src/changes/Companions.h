#pragma once

#include "core/TableSchemas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace changes {

// Rows of a table beside the five that a change writes in its own transaction: the table (it
// is locked and journalled with the others) and the statements to run, each as its lines,
// given the id of the row the change adds, changes or deletes.
struct CompanionRows
{
    std::reference_wrapper<const core::tables::TableDef> table;
    std::function<QList<QStringList>(const QString &id)> statements;
};

using Companions = std::vector<CompanionRows>;

} // namespace changes
