/*
 * Puts the Romanian texts shown to the user into exceptions, stored as UTF-8 because text()
 * decodes what() that way; the row limit in the second message comes from MaxTableRows.
 */
#include "xls/WorkbookError.h"

#include "xls/TableSheet.h"

namespace xls {

WorkbookError::WorkbookError(const QString &text) : std::runtime_error(text.toStdString()) {}

WorkbookError WorkbookError::invalidFile(const QString &path)
{
    return WorkbookError(
        QStringLiteral("Fisierul %1 nu este un registru Excel 97-2003 valid").arg(path));
}

WorkbookError WorkbookError::tooManyRows(qsizetype rows)
{
    return WorkbookError(
        QStringLiteral("Lista are %1 randuri, mai multe decat incap intr-o foaie Excel 97-2003 "
                       "(%2).\r\nRestrangeti lista si exportati din nou.")
            .arg(rows)
            .arg(MaxTableRows));
}

} // namespace xls
