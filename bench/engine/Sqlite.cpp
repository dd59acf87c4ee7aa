/*
 * Runs SQL text over one SQLite connection and turns failures to open, prepare or execute into
 * exceptions. Both query methods get a statement from prepare(), step it, and finalize it before
 * returning, so no statement is left open when the destructor closes the connection. What rows()
 * fetches is summed into a member that grows over the connection's life.
 */
#include "Sqlite.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace bench {

namespace {

// Compiles only the first statement in sql, as no tail is asked for; the caller must finalize the
// result.
sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

} // namespace

Sqlite::Sqlite(const QString &file)
{
    if (sqlite3_open(QFile::encodeName(file).constData(), &m_db) != SQLITE_OK)
        throw std::runtime_error("cannot open the SQLite file");
    exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
}

Sqlite::~Sqlite()
{
    sqlite3_close(m_db);
}

void Sqlite::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before it is freed.
        const std::string text = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

int Sqlite::rows(const QString &sql, qint64 *first)
{
    sqlite3_stmt *st = prepare(m_db, sql);
    int n = 0;
    if (first)
        *first = -1;
    const int columns = sqlite3_column_count(st);
    size_t sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A NULL reads as 0 here, while integer() turns it into -1.
        if (first && n == 0)
            *first = sqlite3_column_int64(st, 0);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += size_t(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                sink += size_t(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                // "AB" adds 2 + 65 = 67; empty text adds 0, from its terminator.
                sink += size_t(sqlite3_column_bytes(st, c)) + size_t(*sqlite3_column_text(st, c));
                break;
            default:
                break;
            }
        }
        ++n;
    }
    sqlite3_finalize(st);
    m_sink += sink;
    return n;
}

qint64 Sqlite::integer(const QString &sql)
{
    sqlite3_stmt *st = prepare(m_db, sql);
    // MAX over an empty table still gives one row, holding NULL, so a row alone does not prove a
    // value.
    const qint64 v = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL
                         ? sqlite3_column_int64(st, 0)
                         : -1;
    sqlite3_finalize(st);
    return v;
}

} // namespace bench
