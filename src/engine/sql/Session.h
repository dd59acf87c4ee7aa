#pragma once

#include "engine/dbf/TableStore.h"
#include "engine/sql/ResultSet.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace engine {

// Runs statements of the local dialect over dBASE files. Table paths are taken as written
// (relative ones from the current folder). One Session serves a whole program; it is not
// shared between threads.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    TableStore &tables();

    // A SELECT; throws EngineError for any other statement.
    std::shared_ptr<const ResultSet> select(const QByteArray &statement);
    // INSERT, UPDATE, DELETE or CREATE TABLE; returns the number of rows affected.
    int execute(const QByteArray &statement);

    // Statements from begin() to commit() change the named tables all at once or, after
    // rollback(), not at all, across a kill or a power loss too (TableStore::begin).
    void begin(const QStringList &tables);
    void commit();
    void rollback();

    // The most memory one SELECT's joined rows may take; past it the statement throws.
    // By default a quarter of the machine's memory, at most 2 GB.
    qint64 memoryLimit() const;
    void setMemoryLimit(qint64 bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace engine
