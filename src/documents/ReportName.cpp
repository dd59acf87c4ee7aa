/*
 * Picks the path of a spreadsheet report through NextDocumentName and words the message for when
 * no name is free.
 */
#include "documents/ReportName.h"

#include "core/DataModule.h"
#include "documents/NextDocumentName.h"

namespace documents {

QString reportFolder(const DataModule &data)
{
    return data.WindowsFolder + QStringLiteral("/TEMP");
}

QString FreeReportName(const QString &folder)
{
    // A count of 101 tries the numbers 0 to 100, the range that noFreeReportText names.
    return NextDocumentName(folder, QStringLiteral("Rap"), QStringLiteral(".xls"), 101);
}

QString noFreeReportText(const QString &folder)
{
    return QStringLiteral("\rNu pot scrie raportul: Rap0.xls ... Rap100.xls din ") + folder +
           QStringLiteral(" sunt toate deschise!\rInchideti rapoartele deschise si incercati "
                          "din nou.");
}

} // namespace documents
