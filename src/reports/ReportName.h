#pragma once

#include <QString>

namespace reports {

// The first of folder/Rap0.xls .. folder/Rap100.xls that is free (missing, or removable and
// not held open by a spreadsheet program), making folder for its user alone when missing.
// Empty when none of the 101 can be had.
QString FreeReportName(const QString &folder);

} // namespace reports
