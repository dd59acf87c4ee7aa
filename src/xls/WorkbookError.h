#pragma once

#include <QString>

#include <stdexcept>

namespace xls {

// What a caller shows the user when a workbook cannot be read or written.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &text);
    static WorkbookError invalidFile(const QString &path);
    // A list longer than one sheet of the format holds.
    static WorkbookError tooManyRows(qsizetype rows);
    QString text() const { return QString::fromUtf8(what()); }
};

} // namespace xls
