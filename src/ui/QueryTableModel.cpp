#include "ui/QueryTableModel.h"

#include "engine/sql/Query.h"
#include "rules/NumericRules.h"
#include "ui/Guarded.h"

#include <QFont>

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

QueryTableModel::~QueryTableModel() = default;

void QueryTableModel::setQuery(engine::Query *query, const QList<GridColumn> &columns)
{
    // Without this a replaced query that lives on would still reset this model, and setting the
    // same query twice would deliver its signals twice.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    m_columns = columns;
    if (m_query) {
        connect(m_query, &engine::Query::rowsChanged, this, &QueryTableModel::queryRowsChanged);
        connect(m_query, &engine::Query::currentChanged, this,
                &QueryTableModel::queryCurrentChanged);
    }
    reload();
}

void QueryTableModel::reload()
{
    // m_rows and m_fieldIndex change only between begin and end, so a view never sees one without
    // the other. A null or inactive query gives zero rows but keeps the column titles.
    beginResetModel();
    m_fieldIndex.clear();
    m_rows = 0;
    if (m_query && m_query->isActive()) {
        m_rows = m_query->recordCount();
        for (const GridColumn &c : m_columns)
            m_fieldIndex.append(m_query->fieldIndex(c.field));
    }
    endResetModel();
    // Sent after the reset has ended, since views lose their current row in a reset and need to be
    // told it again.
    Q_EMIT currentRowChanged(m_query && m_query->isActive() ? m_query->recNo() : -1);
}

void QueryTableModel::queryRowsChanged()
{
    reload();
}

void QueryTableModel::queryCurrentChanged(int row)
{
    Q_EMIT currentRowChanged(row);
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    // The tooltip shows a text the column is too narrow for.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !m_query || !m_query->isActive())
        return {};
    const int field = index.column() < m_fieldIndex.size() ? m_fieldIndex[index.column()] : -1;
    // While frozen the query may hold fewer rows than the picture still shows.
    if (field < 0 || index.row() >= m_query->recordCount())
        return {};
    const QString text = m_query->displayText(index.row(), field);
    const int decimals = m_columns[index.column()].decimals;
    bool number = false;
    const double amount = decimals >= 0 ? text.toDouble(&number) : 0.0;
    return number ? RomanianNumber(amount, decimals) : text;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].title;
    case BandRole:
        return m_columns[section].band;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default:
        return {};
    }
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void QueryTableModel::moveQueryTo(int row)
{
    // Ignoring the row the query already stands on ends the circle in which currentRowChanged
    // makes a view select that row and call back here.
    if (!m_query || !m_query->isActive() || row < 0 || row >= m_query->recordCount() ||
        row == m_query->recNo())
        return;
    // Called from a view's selection signal: the query's move handlers run statements, and
    // their errors must not unwind through the view.
    runGuarded([this, row] { m_query->moveTo(row); });
}
