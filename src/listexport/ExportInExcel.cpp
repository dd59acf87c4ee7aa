#include "listexport/ExportInExcel.h"

#include "core/Progress.h"
#include "documents/ReportName.h"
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
    xls::tableWorkbook(table).save(path);
    return path;
}

void exportList(const DataModule &data, engine::Query &query, const QList<GridColumn> &columns,
                const QString &name)
{
    const core::Progress progress =
        query.recordCount() >= LongList ? ContorProgress() : core::Progress();
    progress.doStart(QStringLiteral("Export in Excel"));
    struct StopOnExit
    {
        const core::Progress &progress;
        ~StopOnExit() { progress.doStop(); }
    } stop{progress};
    const QString path = writeReport(data, queryTable(query, columns, name, progress));
    progress.doStop();
    FileOpener::open(path);
}

QAction *addExportInExcel(DataGrid *grid, const DataModule &data, const QString &name)
{
    QAction *action = newEntry(grid);
    QObject::connect(action, &QAction::triggered, grid, guarded([grid, &data, name] {
                         if (engine::Query *query = grid->queryModel()->query())
                             exportList(data, *query, shownColumns(*grid), name);
                     }));
    return action;
}

QAction *addExportInExcel(QWidget *widget, const DataModule &data, engine::Query &query,
                          const QList<GridColumn> &columns, const QString &name)
{
    QAction *action = newEntry(widget);
    QObject::connect(action, &QAction::triggered, widget, guarded([&data, &query, columns, name] {
                         exportList(data, query, columns, name);
                     }));
    return action;
}

} // namespace listexport
