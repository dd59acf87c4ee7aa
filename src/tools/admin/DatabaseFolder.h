#pragma once

#include "core/DataModule.h"

#include "engine/sql/Session.h"

#include <QString>

namespace admin {

// The absolute form of a folder argument, "/" separated and without a trailing separator.
// Refuses a path with a double quote, which statements could not name.
QString folderArgument(const QString &argument);

// Finishes a restore of folder that a kill interrupted, saying on standard error whether it
// was completed or undone.
void reportInterruptedRestore(const QString &folder);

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
