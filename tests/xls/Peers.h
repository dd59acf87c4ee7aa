#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The Debian programs that check our workbooks: python3-xlwt writes fixtures, python3-xlrd
// reads what we write, LibreOffice converts in both directions. Failures end the test.
namespace peers {

// `variant` "long" adds a sheet of many and long texts.
void writeXlwtFixture(const QString &path, const QString &variant = {});
// The whole workbook as xlrd sees it, one object per sheet under "sheets".
QJsonObject xlrdDump(const QString &path);
QJsonObject xlrdSheet(const QString &path, int index = 0);
// Converts `input` with LibreOffice headless into `format` ("xls", "csv", "fods") next to it,
// with a profile of its own; returns the new file's path.
QString libreOfficeConvert(const QString &input, const QString &format);
// Whether LibreOffice prints the workbook on pages lying sideways.
bool printedLandscape(const QString &workbook);
// The first sheet of a workbook as LibreOffice's UTF-8 CSV, one list of cells per line.
QList<QStringList> libreOfficeCells(const QString &workbook);

} // namespace peers
