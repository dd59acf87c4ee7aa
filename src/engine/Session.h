#pragma once

#include "TableStore.h"
#include "Value.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

namespace engine {

// The rows of a SELECT, in result order.
struct ResultSet
{
    QList<FieldDef> columns; // names as the statement gives them (aliases, MAX1, ...)
    std::vector<std::vector<Value>> rows;
};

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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace engine
