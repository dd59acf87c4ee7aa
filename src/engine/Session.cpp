/*
 * Answers SELECT statements over the tables of one store and applies changes to them. A SELECT is
 * first looked up in a small cache by its exact bytes; on a miss it is parsed, run, and kept with
 * the tables it read. A change drops the cached results over its target before it writes.
 * ResultRows serves cell values either from its own storage or by looking up record numbers in the
 * source tables.
 */
#include "Session.h"

#include "EngineError.h"
#include "SqlExecutor.h"
#include "SqlParser.h"

#include <deque>

namespace engine {

// Every column gets source -1, which marks values held here, row after row. With 3 rows of 2
// columns, row 2 column 1 lies at 2 * 2 + 1 = 5.
ResultRows::ResultRows(std::vector<std::vector<Value>> rows) : m_rowCount(int(rows.size()))
{
    m_storedWidth = rows.empty() ? 0 : int(rows.front().size());
    for (int c = 0; c < m_storedWidth; ++c)
        m_columns.push_back({-1, c});
    m_stored.reserve(size_t(m_rowCount) * size_t(m_storedWidth));
    for (std::vector<Value> &row : rows) {
        // Offsets are computed from one width, so a shorter or longer row would shift every value
        // after it.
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
    for (const ColumnSource &c : m_columns) {
        // The stored width is the highest stored field plus one: fields 0 and 1 give 2, so 6
        // stored values make 3 rows.
        if (c.source < 0)
            m_storedWidth = std::max(m_storedWidth, c.field + 1);
    }
    // Each row has one record number per source, so 6 records over 2 sources are 3 rows.
    if (!m_sources.empty())
        m_rowCount = int(m_records.size() / m_sources.size());
    else if (m_storedWidth > 0)
        m_rowCount = int(m_stored.size()) / m_storedWidth;
}

// Row and column must be in range; neither is checked here.
Value ResultRows::value(int row, int column) const
{
    const ColumnSource &c = m_columns[size_t(column)];
    if (c.source < 0)
        return m_stored[size_t(row) * size_t(m_storedWidth) + size_t(c.field)];
    const int record = m_records[size_t(row) * m_sources.size() + size_t(c.source)];
    return m_sources[size_t(c.source)]->value(record, c.field);
}

namespace {

// Results of recent SELECTs, kept while every table they read is unchanged: reopening a list
// whose tables did not change costs a few file checks. Results are immutable, so one may be
// handed to several queries.
class ResultCache
{
public:
    std::shared_ptr<const ResultSet> find(const QByteArray &statement, TableStore &store)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->statement != statement)
                continue;
            if (unchanged(*it, store))
                return it->result;
            // Erasing invalidates the iterator, so the search must end here; the miss makes the
            // caller run the statement again.
            m_entries.erase(it);
            return nullptr;
        }
        return nullptr;
    }

    void add(QByteArray statement, std::vector<QString> paths, std::vector<TablePtr> tables,
             std::shared_ptr<const ResultSet> result)
    {
        m_entries.push_front(
            {std::move(statement), std::move(paths), std::move(tables), std::move(result)});
        // A hit does not move its entry, so the oldest added goes first, not the least used.
        if (m_entries.size() > Capacity)
            m_entries.pop_back();
    }

    // A change through this session makes every result over that table stale at once, so
    // the pictures they hold are let go.
    void forget(const QString &resolvedPath, TableStore &store)
    {
        std::erase_if(m_entries, [&](const Entry &e) {
            for (const QString &p : e.paths) {
                // Entries keep paths as the statement wrote them, so they are resolved before the
                // comparison.
                if (store.resolve(p) == resolvedPath)
                    return true;
            }
            return false;
        });
    }

private:
    static constexpr size_t Capacity = 16;
    // paths[i] belongs to tables[i]. Holding the tables keeps their addresses from being reused by
    // newer ones.
    struct Entry
    {
        QByteArray statement;
        std::vector<QString> paths;
        std::vector<TablePtr> tables;
        std::shared_ptr<const ResultSet> result;
    };

    static bool unchanged(const Entry &e, TableStore &store)
    {
        try {
            for (size_t i = 0; i < e.paths.size(); ++i) {
                // Pointers are compared, not contents: the same table object means nothing
                // changed.
                if (store.read(e.paths[i]) != e.tables[i])
                    return false;
            }
        } catch (const EngineError &) {
            return false; // gone or unreadable: the statement runs again and reports it
        }
        return true;
    }

    std::deque<Entry> m_entries;
};

} // namespace

struct Session::Impl
{
    TableStore store;
    ResultCache cache;
    sql::PictureCache pictures;
};

Session::Session() : d(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Session::~Session() = default;

TableStore &Session::tables()
{
    return d->store;
}

std::shared_ptr<const ResultSet> Session::select(const QByteArray &statement)
{
    if (auto cached = d->cache.find(statement, d->store))
        return cached;
    const sql::Statement parsed = sql::parse(statement);
    const auto *select = std::get_if<sql::Select>(&parsed);
    if (!select)
        throw EngineError(QStringLiteral("Only a SELECT can be opened"));
    std::vector<TablePtr> tables;
    auto result = sql::runSelect(*select, d->store, d->pictures, &tables);
    // tablesOf lists paths in the order in which runSelect fills the tables, FROM first and then
    // the joins; the cache pairs them by index.
    d->cache.add(statement, sql::tablesOf(*select), std::move(tables), result);
    return result;
}

int Session::execute(const QByteArray &statement)
{
    const sql::Statement parsed = sql::parse(statement);
    if (std::holds_alternative<sql::Select>(parsed))
        throw EngineError(QStringLiteral("A SELECT is opened, not executed"));
    const QString target = d->store.resolve(sql::targetOf(parsed));
    // Results go before the change runs, so even a change that fails midway leaves no cached
    // result over its target.
    d->cache.forget(target, d->store);
    return sql::runChange(parsed, d->store);
}

} // namespace engine
