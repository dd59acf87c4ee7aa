#pragma once

#include <QString>

#include <cstddef>

struct sqlite3;

namespace bench {

// The rows a list of a window shows at once.
constexpr int ShownRows = 40;

// One connection to an SQLite file of the office data, in WAL mode.
class Sqlite
{
public:
    explicit Sqlite(const QString &file);
    ~Sqlite();
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    void exec(const QString &sql);
    // Steps through every row and fetches every column; returns the number of rows, and the
    // first column of the first row in first when given (-1 without rows).
    int rows(const QString &sql, qint64 *first = nullptr);
    // The first column of the first row; -1 when there is none.
    qint64 integer(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
    size_t m_sink = 0;
};

} // namespace bench
