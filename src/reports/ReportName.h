#pragma once

#include <QString>

namespace reports {

// The first of folder/Rap0.xls .. folder/Rap100.xls that is free: missing, or removable and
// not held open by a spreadsheet program (which leaves its lock file beside it). Empty when
// none of the 101 can be had.
QString FreeReportName(const QString &folder);

} // namespace reports
