/*
 * Builds the rows of a result and reads single values from them. Both constructors lay their data
 * out flat, row after row, and value works out the place from the row, the column's source and the
 * width.
 */
#include "engine/sql/ResultSet.h"

#include "engine/dbf/EngineError.h"

#include <algorithm>

namespace engine {

// Width and column count come from the first row, so a list without rows has no columns.
ResultRows::ResultRows(std::vector<std::vector<Value>> rows) : m_rowCount(int(rows.size()))
{
    m_storedWidth = rows.empty() ? 0 : int(rows.front().size());
    for (int c = 0; c < m_storedWidth; ++c)
        m_columns.push_back({-1, c});
    m_stored.reserve(size_t(m_rowCount) * size_t(m_storedWidth));
    for (std::vector<Value> &row : rows) {
        if (int(row.size()) != m_storedWidth)
            throw EngineError(QStringLiteral("Rows of a result must have the same width"));
        for (Value &v : row)
            m_stored.push_back(std::move(v));
    }
}

ResultRows::ResultRows(std::vector<TablePtr> sources, std::vector<ColumnSource> columns,
                       std::vector<int> records, std::vector<Value> stored)
    : m_sources(std::move(sources)), m_columns(std::move(columns)), m_records(std::move(records)),
      m_stored(std::move(stored))
{
    // The stored width is the highest stored field plus one, and the row count below needs it when
    // there are no sources.
    for (const ColumnSource &c : m_columns) {
        if (c.source < 0)
            m_storedWidth = std::max(m_storedWidth, c.field + 1);
    }
    // Two sources and 6 record numbers make 3 rows.
    if (!m_sources.empty())
        m_rowCount = int(m_records.size() / m_sources.size());
    else if (m_storedWidth > 0)
        m_rowCount = int(m_stored.size()) / m_storedWidth;
}

// Row and column must be in range. With two sources, row 2 of source 1 uses record entry 2 * 2 + 1
// = 5.
Value ResultRows::value(int row, int column) const
{
    const ColumnSource &c = m_columns[size_t(column)];
    if (c.source < 0)
        return m_stored[size_t(row) * size_t(m_storedWidth) + size_t(c.field)];
    const int record = m_records[size_t(row) * m_sources.size() + size_t(c.source)];
    return m_sources[size_t(c.source)]->value(record, c.field);
}

} // namespace engine
