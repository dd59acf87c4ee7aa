#pragma once

#include "engine/dbf/TableStore.h"
#include "engine/dbf/Value.h"

#include <QList>

#include <memory>
#include <vector>

namespace engine {

namespace sql {
class KeyedRows;
}

// The rows of a result, read-only. A row of a SELECT refers to the records it came from in
// the table pictures it keeps alive, so a large result costs a few integers per row and its
// values are decoded only when read; computed values (MAX, rows built in memory) are stored.
class ResultRows
{
public:
    // Where a column's values come from: field `field` of source `source`, or, with source
    // -1, stored value `field` of the row.
    struct ColumnSource
    {
        int source = -1;
        int field = 0;
    };

    class Row
    {
    public:
        Row(const ResultRows *rows, int index) : m_rows(rows), m_index(index) {}
        Value operator[](int column) const { return m_rows->value(m_index, column); }
        int size() const { return m_rows->columnCount(); }

    private:
        const ResultRows *m_rows;
        int m_index;
    };

    class const_iterator
    {
    public:
        const_iterator(const ResultRows *rows, int index) : m_rows(rows), m_index(index) {}
        Row operator*() const { return Row(m_rows, m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &o) const = default;

    private:
        const ResultRows *m_rows;
        int m_index;
    };

    ResultRows() = default;
    // Rows whose every value is stored; each row has columnCount values.
    explicit ResultRows(std::vector<std::vector<Value>> rows);
    // Rows over table records: records holds sources.size() record numbers per row.
    ResultRows(std::vector<TablePtr> sources, std::vector<ColumnSource> columns,
               std::vector<int> records, std::vector<Value> stored = {});

    // Sized like the std::vector of rows it stands for.
    size_t size() const { return size_t(m_rowCount); }
    bool empty() const { return m_rowCount == 0; }
    int columnCount() const { return int(m_columns.size()); }
    Row operator[](size_t row) const { return Row(this, int(row)); }
    Row front() const { return Row(this, 0); }
    Row back() const { return Row(this, m_rowCount - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_rowCount); }

    Value value(int row, int column) const;

private:
    std::vector<TablePtr> m_sources;
    std::vector<ColumnSource> m_columns;
    std::vector<int> m_records;  // sources.size() per row
    std::vector<Value> m_stored; // storedWidth per row
    int m_storedWidth = 0;
    int m_rowCount = 0;
};

// The rows of a SELECT, in result order.
struct ResultSet
{
    QList<FieldDef> columns; // names as the statement gives them (aliases, MAX1, ...)
    ResultRows rows;
    // Set for the rows of a whole table: a filter on a key column then finds its rows.
    std::shared_ptr<const sql::KeyedRows> keyed;
};

} // namespace engine
