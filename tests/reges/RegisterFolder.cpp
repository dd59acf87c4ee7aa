#include "RegisterFolder.h"

#include "engine/sql/Query.h"

RegisterFolder::RegisterFolder()
{
    dm.ProgramFolder = dm.DataFolder = dm.LocalDataFolder = dir.path();
    dm.WorkstationUser = QStringLiteral("statie - ana");
    dm.CreateTables();
}

void RegisterFolder::exec(const QStringList &lines)
{
    QStringList sql;
    for (const QString &line : lines)
        sql.append(QString(line).replace(QStringLiteral("@D"), dir.path()));
    engine::Query q(session);
    q.setSql(sql);
    q.execSql();
}
