#include "engine/sql/Session.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"

#include <algorithm>
#include <deque>

#include <unistd.h>

namespace engine {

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
        if (m_entries.size() > Capacity)
            m_entries.pop_back();
    }

    // A change through this session makes every result over that table stale at once, so
    // the pictures they hold are let go.
    void forget(const QString &resolvedPath, TableStore &store)
    {
        std::erase_if(m_entries, [&](const Entry &e) {
            for (const QString &p : e.paths) {
                if (store.resolve(p) == resolvedPath)
                    return true;
            }
            return false;
        });
    }

private:
    static constexpr size_t Capacity = 16;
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

qint64 defaultMemoryLimit()
{
    constexpr qint64 most = qint64(2) << 30;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return most;
    return std::min(most, qint64(pages) * pageSize / 4);
}

} // namespace

struct Session::Impl
{
    TableStore store;
    ResultCache cache;
    sql::PictureCache pictures{&store};
    qint64 memoryLimit = defaultMemoryLimit();
};

Session::Session() : d(std::make_unique<Impl>()) {}

Session::~Session()
{
    d->pictures.keepAll();
}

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
    auto result = sql::runSelect(*select, d->store, d->pictures, d->memoryLimit, &tables);
    d->pictures.keepRead();
    // A result no picture stands behind cannot be checked against the files later.
    if (!tables.empty())
        d->cache.add(statement, sql::tablesOf(*select), std::move(tables), result);
    return result;
}

int Session::execute(const QByteArray &statement)
{
    const sql::Statement parsed = sql::parse(statement);
    if (std::holds_alternative<sql::Select>(parsed))
        throw EngineError(QStringLiteral("A SELECT is opened, not executed"));
    const QString target = d->store.resolve(sql::targetOf(parsed));
    d->cache.forget(target, d->store);
    return sql::runChange(parsed, d->store, d->pictures);
}

void Session::begin(const QStringList &tables)
{
    d->store.begin(tables);
}

void Session::commit()
{
    d->store.commit();
}

void Session::rollback()
{
    d->store.rollback();
}

qint64 Session::memoryLimit() const
{
    return d->memoryLimit;
}

void Session::setMemoryLimit(qint64 bytes)
{
    d->memoryLimit = bytes;
}

} // namespace engine
