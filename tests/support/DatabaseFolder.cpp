/*
 * Gives tests real tables in one folder and plain SQL access to them. The constructor points the
 * three folder settings at that folder before CreateTables, which needs them, and statements refer
 * to it as %1.
 */
#include "DatabaseFolder.h"

#include "engine/sql/Query.h"

DatabaseFolder::DatabaseFolder()
{
    dm.ProgramFolder = m_dir.path();
    dm.DataFolder = m_dir.path();
    dm.LocalDataFolder = m_dir.path();
    dm.WorkstationUser = QStringLiteral("statie - tester");
    dm.AdminOpen = true;
    dm.CreateTables();
}

void DatabaseFolder::exec(const QString &statement)
{
    engine::Query q(session);
    // A plain replace, unlike arg, leaves other percent signs alone.
    q.setSql({QString(statement).replace(QStringLiteral("%1"), m_dir.path())});
    q.execSql();
}

QStringList DatabaseFolder::rows(const QString &statement)
{
    engine::Query q(session);
    q.setSql({QString(statement).replace(QStringLiteral("%1"), m_dir.path())});
    q.open();
    QStringList out;
    const QStringList fields = q.fieldNames();
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString &f : fields)
            row << q.asString(f);
        out << row.join(QLatin1Char('|'));
    }
    q.close();
    return out;
}

QStringList DatabaseFolder::logTexts()
{
    QStringList texts;
    // IDLOG is fetched for sorting and then cut off; a '|' inside the text survives.
    for (const QString &row :
         rows(QStringLiteral("SELECT IDLOG, ACTIUNE FROM \"%1/Log.dbf\" ORDER BY IDLOG")))
        texts << row.section(QLatin1Char('|'), 1);
    return texts;
}
