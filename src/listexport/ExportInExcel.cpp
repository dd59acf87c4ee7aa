#include "listexport/ExportInExcel.h"

#include "core/DataModule.h"
#include "core/Progress.h"
#include "documents/ReportName.h"
#include "engine/dbf/Cp1250.h"
#include "files/OutputTarget.h"
#include "listexport/ListTable.h"
#include "ui/ContorProgress.h"
#include "ui/DataGrid.h"
#include "ui/FileOpener.h"
#include "ui/Guarded.h"

#include <QAction>

#include <stdexcept>

namespace listexport {

namespace {

// Shorter lists are written before a progress window could be seen.
constexpr int LongList = 5000;

// The widget owns the action as its parent. Under this policy Qt builds the context menu from the
// widget's actions, so a second call for one widget adds a second entry.
QAction *newEntry(QWidget *widget)
{
    auto *action = new QAction(QStringLiteral("Export in Excel"), widget);
    action->setObjectName(QStringLiteral("ExportInExcel"));
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    widget->addAction(action);
    return action;
}

} // namespace

QString writeReport(const DataModule &data, const xls::Table &table)
{
    const QString folder = documents::reportFolder(data);
    const QString path = documents::FreeReportName(folder);
    if (path.isEmpty())
        throw std::runtime_error(documents::noFreeReportText(folder).toStdString());
    files::refuseOutput(path, data.databaseFolders());
    xls::tableWorkbook(table).save(path);
    return path;
}

void exportList(const DataModule &data, engine::Query &query, const QList<GridColumn> &columns,
                const QString &name, const QString &title)
{
    // Refused before the rows are read, not after the clerk has watched them all read.
    if (query.recordCount() > xls::MaxTableRows)
        throw xls::WorkbookError::tooManyRows(query.recordCount());
    const core::Progress progress =
        query.recordCount() >= LongList ? ContorProgress() : core::Progress();
    progress.doStart(QStringLiteral("Export in Excel"));
    struct StopOnExit
    {
        const core::Progress &progress;
        ~StopOnExit() { progress.doStop(); }
    } stop{progress};
    xls::Table table = queryTable(query, columns, name, progress);
    table.title = cp1250::printed(title);
    const QString path = writeReport(data, table);
    progress.doStop();
    FileOpener::open(path);
}

QAction *addExportInExcel(DataGrid *grid, const DataModule &data, ListHeading heading)
{
    QAction *action = newEntry(grid);
    // The grid is also the context of the connection, which ends with it, so the captured pointer
    // is not used afterwards. Query and columns are looked up at the click: the export follows the
    // grid as it is then, and a grid without a query exports nothing.
    QObject::connect(
        action, &QAction::triggered, grid, guarded([grid, &data, heading = std::move(heading)] {
            if (engine::Query *query = grid->queryModel()->query())
                exportList(data, *query, shownColumns(*grid), heading.name, heading.title());
        }));
    return action;
}

QAction *addExportInExcel(QWidget *widget, const DataModule &data, engine::Query &query,
                          const QList<GridColumn> &columns, ListHeading heading)
{
    QAction *action = newEntry(widget);
    // Unlike the grid's entry, this one copies its columns now; later changes to the caller's list
    // do not reach it.
    QObject::connect(action, &QAction::triggered, widget,
                     guarded([&data, &query, columns, heading = std::move(heading)] {
                         exportList(data, query, columns, heading.name, heading.title());
                     }));
    return action;
}

} // namespace listexport
