#include "reports/ReportName.h"

#include "files/FileError.h"
#include "files/Files.h"

#include <QFileInfo>

namespace reports {

namespace {

constexpr int kLastReport = 100;

// Unlike the Windows program, a file open in a spreadsheet program here can be deleted under
// it; the lock file the program keeps next to its document tells that it is in use.
bool heldOpen(const QString &folder, const QString &name)
{
    return QFileInfo::exists(folder + QStringLiteral("/.~lock.") + name + u'#');
}

} // namespace

QString FreeReportName(const QString &folder)
{
    for (int n = 0; n <= kLastReport; ++n) {
        const QString name = QStringLiteral("Rap") + QString::number(n) + QStringLiteral(".xls");
        const QString path = folder + u'/' + name;
        if (heldOpen(folder, name))
            continue;
        try {
            files::removeFile(path);
            return path;
        } catch (const files::FileError &) {
            // taken: try the next number
        }
    }
    return {};
}

} // namespace reports
