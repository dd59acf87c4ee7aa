#include "xls/WorkbookError.h"

namespace xls {

WorkbookError::WorkbookError(const QString &text) : std::runtime_error(text.toStdString()) {}

WorkbookError WorkbookError::invalidFile(const QString &path)
{
    return WorkbookError(
        QStringLiteral("Fisierul %1 nu este un registru Excel 97-2003 valid").arg(path));
}

} // namespace xls
