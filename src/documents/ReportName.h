#pragma once

#include <QString>

class DataModule;

namespace documents {

// The folder spreadsheet reports are written to: TEMP in the system folder.
QString reportFolder(const DataModule &data);

// The first of folder/Rap0.xls .. folder/Rap100.xls that is free (missing, or removable and
// not held open by a spreadsheet program), making folder for its user alone when missing.
// Empty when none of the 101 can be had.
QString FreeReportName(const QString &folder);

// What the user is told when FreeReportName finds none in folder.
QString noFreeReportText(const QString &folder);

} // namespace documents
