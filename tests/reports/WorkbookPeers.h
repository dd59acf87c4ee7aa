#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What python3-xlrd, python3-xlwt and LibreOffice make of workbooks, for checking ours.
namespace peers {

// Runs tests/reports/xls_peer.py with arguments; its standard output. Fails the test (throws)
// when it does not end well.
QByteArray xlsPeer(const QStringList &arguments);

// The first sheet of path as xlrd reads it: "cells" (name -> [kind, value], dates as
// dd.mm.yyyy texts), "formats", "bold", "merged", "widths", "heights", "sheets".
QJsonObject dump(const QString &path);

// The cells of dump(path) row by row from A1, each as its kind's letter, a colon and its value
// ("t:POPESCU", "n:3000.5", "d:05.03.2024"); an empty cell is "".
QList<QStringList> sheetRows(const QString &path);

// LibreOffice headless converts file into folder with the filter; the path of the result.
QString libreOffice(const QString &file, const QString &filter, const QString &extension,
                    const QString &folder);

// The cells of the first sheet as LibreOffice shows them, formulas as their text ("=D9*2"),
// one QStringList per row.
QList<QStringList> libreOfficeCells(const QString &file, const QString &folder);

// The number of pages LibreOffice prints file on (A4, as the file's page setup asks).
int printedPages(const QString &file, const QString &folder);

} // namespace peers
