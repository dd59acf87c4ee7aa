#pragma once

#include "engine/sql/Query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

// One column of a grid: the query field it shows, its title, the band it belongs to (empty
// for none), and optionally its width in pixels and alignment.
struct GridColumn
{
    QString field;
    QString title;
    QString band;
    int width = 0; // 0: the grid's default
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool stretch = false; // takes the width the window gains
    int decimals = -1;    // amounts: shown with this many fraction digits (-1: as stored)
};

// A read-only table over the visible rows of a query. It follows the query's row and
// current-row changes; a query whose controls are disabled tells nothing until they are
// enabled again, so the grid keeps its picture meanwhile.
class QueryTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(QueryTableModel)
public:
    static constexpr int BandRole = Qt::UserRole + 1;

    explicit QueryTableModel(QObject *parent = nullptr);
    ~QueryTableModel() override;

    void setQuery(engine::Query *query, const QList<GridColumn> &columns);
    engine::Query *query() const { return m_query; }
    const QList<GridColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Moves the query to row, as a selection in a view does. An error of the query's move
    // handlers is reported in the message dialog and goes no further.
    void moveQueryTo(int row);

Q_SIGNALS:
    // The query stands on another row (-1: none).
    void currentRowChanged(int row);

private:
    void queryRowsChanged();
    void queryCurrentChanged(int row);
    void reload();

    QPointer<engine::Query> m_query;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex; // column of the query result per grid column; -1 when missing
    int m_rows = 0;
};
