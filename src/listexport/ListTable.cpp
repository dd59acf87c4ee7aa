#include "listexport/ListTable.h"

#include "core/Progress.h"
#include "engine/dbf/Cp1250.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "ui/DataGrid.h"

#include <QHeaderView>

namespace listexport {

namespace {

xls::TableCell cellOf(const engine::Value &value)
{
    if (value.isNumber())
        return value.toNumber();
    if (value.isDate())
        return value.toDate();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    if (!value.isText())
        return {};
    const QString text = cp1250::printed(cp1250::decode(value.toText()));
    // Only what has the shape of dd.MM.yyyy is worth the full parse.
    if (text.size() == 10 && text[2] == u'.' && text[5] == u'.') {
        if (const QDate date = engine::parseDate(text); date.isValid())
            return date;
    }
    return text;
}

// Rows between two reports to the progress window: it moves a few times a second, and its
// repaints stay a small part of the work.
constexpr int ProgressStep = 5000;

} // namespace

xls::Table queryTable(engine::Query &query, const QList<GridColumn> &columns, const QString &name,
                      const core::Progress &progress)
{
    xls::Table table;
    table.name = name;
    std::vector<int> fields;
    for (const GridColumn &column : columns) {
        // Qt::AlignCenter contains AlignHCenter, so columns aligned that way count as centred too.
        table.columns.push_back({column.title, column.band, column.decimals,
                                 column.alignment.testFlag(Qt::AlignHCenter)});
        fields.push_back(query.fieldIndex(column.field));
    }
    const int rows = query.recordCount();
    progress.doSetMaximum(rows);
    table.rows.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        std::vector<xls::TableCell> &cells = table.rows.emplace_back();
        cells.reserve(fields.size());
        for (const int field : fields)
            cells.push_back(field < 0 ? xls::TableCell() : cellOf(query.value(row, field)));
        // 12000 rows report 0, 5000 and 10000 here; the call after the loop adds the final 12000.
        if (row % ProgressStep == 0) {
            progress.doSetPosition(row);
            progress.doPump();
        }
    }
    progress.doSetPosition(rows);
    return table;
}

QList<GridColumn> shownColumns(const DataGrid &grid)
{
    const QList<GridColumn> &columns = grid.queryModel()->columns();
    const QHeaderView &header = *grid.horizontalHeader();
    QList<GridColumn> shown;
    for (int visual = 0; visual < header.count(); ++visual) {
        // The visual index is the place on screen, the logical one the column's number in the
        // model: with column 2 dragged to the front, visual 0 gives logical 2, and that column is
        // exported first.
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical) && logical < columns.size())
            shown.append(columns[logical]);
    }
    return shown;
}

} // namespace listexport
