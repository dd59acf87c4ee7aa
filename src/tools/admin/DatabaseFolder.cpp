#include "DatabaseFolder.h"

#include "CommandTable.h"

#include "backup/FolderUpkeep.h"

#include "core/TableSchemas.h"
#include "engine/sql/Query.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace admin {

QString folderArgument(const QString &argument)
{
    // QDir takes an empty path as the current directory, so an empty argument would otherwise
    // quietly select wherever the tool was started.
    if (argument.isEmpty())
        throw CommandError(QStringLiteral("an empty folder name"));
    if (argument.contains(QLatin1Char('"')))
        throw CommandError(QStringLiteral("a folder name with a double quote cannot be used: ") +
                           argument);
    return QDir::cleanPath(QDir(argument).absolutePath());
}

void reportInterruptedRestore(const QString &folder)
{
    // The scratch folders of restores and unpacks lie beside the folder.
    files::removeStaleTemporaries(QFileInfo(folder).absolutePath());
    QTextStream err(stderr);
    switch (backup::OpenDatabaseFolder(folder)) {
    case backup::Interrupted::None:
        return;
    case backup::Interrupted::Completed:
        err << "vemora-admin: an interrupted restore of " << folder << " was completed\n";
        return;
    case backup::Interrupted::Undone:
        err << "vemora-admin: an interrupted restore of " << folder
            << " was undone; its files are as they were before it\n";
        return;
    }
}

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

qint64 idArgument(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        throw CommandError(QStringLiteral("not an id: ") + text);
    return id;
}

void printRows(DataModule &data, const QStringList &statement, QTextStream &out)
{
    engine::Query &query = data.Sx();
    query.setSql(statement);
    query.open();
    const QStringList columns = query.fieldNames();
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (const QString &column : columns)
            cells << oneLine(query.asString(column));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    query.close();
}

bool hasUnit(DataModule &data, const QString &condition)
{
    engine::Query &query = data.Sx();
    query.setSql({QStringLiteral("SELECT IDUNIT FROM ") + data.quotedTable(core::tables::units()),
                  QStringLiteral("WHERE ") + condition});
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

DatabaseFolder::DatabaseFolder(const QString &argument, Mode mode)
{
    const QString folder = folderArgument(argument);
    // A folder that is there may be a network database: it keeps what its owner gave it.
    if (mode == Mode::Create && !QFileInfo(folder).isDir()) {
        try {
            files::makePrivateFolder(folder);
        } catch (const files::FileError &e) {
            throw CommandError(
                QStringLiteral("cannot create the folder %1: %2").arg(folder, e.reason()));
        }
    }
    if (!QFileInfo(folder).isDir())
        throw CommandError(QStringLiteral("no such folder: ") + folder);
    reportInterruptedRestore(folder);
    // Both folders are the same one, as in a local start.
    m_data.DataFolder = m_data.LocalDataFolder = folder;
    m_data.WorkstationUser = DataModule::localWorkstationUser();
}

} // namespace admin
