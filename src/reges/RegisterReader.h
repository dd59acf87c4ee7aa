#pragma once

#include "reges/RegisterRows.h"

class DataModule;

namespace reges {

// The rows of the database folder the online register's work needs, each table read once; a
// companion table the folder lacks reads as blank rows.
RegisterRows readRegisterRows(DataModule &dm);

} // namespace reges
