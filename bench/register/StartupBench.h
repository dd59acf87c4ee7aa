#pragma once

#include "framework/Bench.h"

#include <QString>

// "startup" and "startup-weekly": the work the start-up window's timer runs (tables checked,
// log trimmed, carried files, the weekly pack, the id counters) on a copy of the office
// database in the program folder, each run in a fresh engine session as a new process has.
// The program folder is the standard application data folder, so the caller points the
// data and configuration homes at a scratch folder before the application object exists.
void timeStartup(bench::Context &ctx, const QString &officeFolder, const QString &corTable);
