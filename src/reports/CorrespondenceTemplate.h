#pragma once

#include <QByteArray>
#include <QString>

// The initial "Corespondenta.xls" the program carries: sheet "Coresp", the unit line merged
// over A1:D1, the four column headings on row 3 and the marker row 4 (act number, date in the
// short date format, kind of act, employee, "#DBF"). src/tools/mkcoresp builds it.
namespace reports::correspondence {

// The whole file.
QByteArray templateBytes();

// Writes folder/Corespondenta.xls when no file of that name in any letter case exists there.
// Returns whether it wrote; throws files::FileError when it cannot.
bool writeTemplateIfMissing(const QString &folder);

} // namespace reports::correspondence
