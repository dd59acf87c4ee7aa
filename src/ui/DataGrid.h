#pragma once

#include "ui/QueryTableModel.h"

#include <QTableView>

class BandedHeaderView;

// The program's read-only grid over a query: whole-row selection, centred bold titles in a
// banded header, alternating row colours, row and column lines, resizable columns. Selecting
// a row moves the query; moving the query moves the selection.
class DataGrid final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY(DataGrid)
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setQuery(engine::Query *query, const QList<GridColumn> &columns);
    QueryTableModel *queryModel() const { return m_model; }
    BandedHeaderView *bandedHeader() const { return m_header; }

private:
    void setupUi();
    void bandFromTheTheme();
    void selectRow(int row);
    void viewRowChanged(const QModelIndex &current, const QModelIndex &previous);

    QueryTableModel *m_model = nullptr;
    BandedHeaderView *m_header = nullptr;
    bool m_following = false;
};
