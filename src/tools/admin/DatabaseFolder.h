#pragma once

#include "core/DataModule.h"

#include "engine/sql/Session.h"

#include <QString>
#include <QStringList>

class QTextStream;

namespace admin {

// The absolute form of a folder argument, "/" separated and without a trailing separator.
// Refuses a path with a double quote, which statements could not name.
QString folderArgument(const QString &argument);

// Opens folder as every program does first (backup::OpenDatabaseFolder), saying on standard
// error whether a restore a kill interrupted was completed or undone, and sweeps the stale
// scratch folders beside it.
void reportInterruptedRestore(const QString &folder);

// A positive id given on the command line.
qint64 idArgument(const QString &text);

// Runs the statement on the folder's shared query and prints every row, one line each, its
// columns separated by tabs; a tab or a line break inside a value becomes a blank, so a line
// is always one row.
void printRows(DataModule &data, const QStringList &statement, QTextStream &out);

// Whether the units table has a row that meets condition (a WHERE clause without the keyword).
bool hasUnit(DataModule &data, const QString &condition);

// The data module over a database folder, as a local start sees it.
class DatabaseFolder
{
public:
    enum class Mode
    {
        MustExist,
        Create,
    };
    DatabaseFolder(const QString &argument, Mode mode);
    DatabaseFolder(const DatabaseFolder &) = delete;
    DatabaseFolder &operator=(const DatabaseFolder &) = delete;

    DataModule &data() { return m_data; }
    const QString &path() const { return m_data.DataFolder; }

private:
    engine::Session m_session;
    DataModule m_data{m_session};
};

} // namespace admin
