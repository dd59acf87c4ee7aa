/*
 * Gets a free report name by handing the shared document naming a prefix, an extension and a count
 * of 101.
 */
#include "reports/ReportName.h"

#include "documents/NextDocumentName.h"

namespace reports {

QString FreeReportName(const QString &folder)
{
    return documents::NextDocumentName(folder, QStringLiteral("Rap"), QStringLiteral(".xls"), 101);
}

} // namespace reports
