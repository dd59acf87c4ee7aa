#include "ui/DataGrid.h"

#include "ui/BandedHeaderView.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setupUi();
}

void DataGrid::setupUi()
{
    m_model = new QueryTableModel(this);
    m_header = new BandedHeaderView(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control instead of walking the cells into the next row.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    bandFromTheTheme();
    // The grid that has the keyboard is framed, so the user sees where the arrows go.
    setStyleSheet(QStringLiteral("DataGrid:focus { border: 2px solid rgb(40,90,180); }"));

    connect(m_model, &QueryTableModel::currentRowChanged, this, &DataGrid::selectRow);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DataGrid::viewRowChanged);
}

// The theme's own background and text, light or dark, so that every row can be read; the
// alternate rows are the background tinted towards the selection colour. Only the band is the
// grid's own (a new palette would carry the roles the application set as the grid's too).
void DataGrid::bandFromTheTheme()
{
    const QPalette theme = palette();
    const QColor base = theme.color(QPalette::Base);
    const QColor tint = theme.color(QPalette::Highlight);
    constexpr float share = 0.12f;
    QPalette band;
    band.setResolveMask(0);
    band.setColor(QPalette::AlternateBase,
                  QColor::fromRgbF(base.redF() + (tint.redF() - base.redF()) * share,
                                   base.greenF() + (tint.greenF() - base.greenF()) * share,
                                   base.blueF() + (tint.blueF() - base.blueF()) * share));
    setPalette(band);
}

void DataGrid::setQuery(engine::Query *query, const QList<GridColumn> &columns)
{
    m_model->setQuery(query, columns);
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 or less keeps the section's present size.
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
        if (columns[i].stretch)
            m_header->setSectionResizeMode(i, QHeaderView::Stretch);
    }
    // The header's height depends on whether the new columns have bands, so the view is laid out
    // again.
    m_header->updateGeometry();
    updateGeometries();
}

void DataGrid::selectRow(int row)
{
    m_following = true;
    // A row outside the model, such as -1, leaves nothing selected or current.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_following = false;
}

void DataGrid::viewRowChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!m_following && current.isValid())
        m_model->moveQueryTo(current.row());
}
