#pragma once

#include "ui/QueryTableModel.h"
#include "xls/TableSheet.h"

#include <QString>

#include <functional>

class DataGrid;
class DataModule;
class QAction;
class QWidget;

namespace listexport {

// Writes table as the next free report file Rap n.xls of the report folder and gives its
// path. Throws, with the message for the user, when every report name is held; a failed
// write (an unwritable folder) throws files::FileError and leaves no report behind.
QString writeReport(const DataModule &data, const xls::Table &table);

// What a sheet is called and the title over it, which may name the unit or employee the list
// belongs to: asked for when the list is exported.
struct ListHeading
{
    QString name;
    std::function<QString()> title;
};

// Writes the visible rows of query under columns to a report, with the progress window for a
// long list, and opens it. A list longer than a sheet holds is refused before anything is
// read or written (xls::WorkbookError).
void exportList(const DataModule &data, engine::Query &query, const QList<GridColumn> &columns,
                const QString &name, const QString &title);

// Context menu entries "Export in Excel": for what grid shows, and for query under columns
// (a list shown otherwise than in a grid).
QAction *addExportInExcel(DataGrid *grid, const DataModule &data, ListHeading heading);
QAction *addExportInExcel(QWidget *widget, const DataModule &data, engine::Query &query,
                          const QList<GridColumn> &columns, ListHeading heading);

} // namespace listexport
