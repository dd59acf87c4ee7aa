#include "regesapi/UnitApiUser.h"

#include "core/DataModule.h"
#include "engine/sql/SqlLiteral.h"
#include "rules/TextChecks.h"

namespace regesapi {

namespace {

const QString kColumn = QStringLiteral("APIUSER");

QString unitCondition(qint64 unitId)
{
    return QStringLiteral("WHERE IDUNIT=") + QString::number(unitId);
}

} // namespace

QString readApiUser(DataModule &dm, qint64 unitId)
{
    const core::tables::TableDef &table = core::tables::unitsX();
    if (!dm.session().tables().exists(dm.tablePath(table)))
        return {};
    engine::Query q(dm.session());
    q.setSql(
        {QStringLiteral("SELECT ") + kColumn + QStringLiteral(" FROM ") + dm.quotedTable(table),
         unitCondition(unitId)});
    q.open();
    const QString user = q.eof() ? QString() : q.asString(kColumn).trimmed();
    q.close();
    return user;
}

void keepApiUser(DataModule &dm, qint64 unitId, const QString &user)
{
    const core::tables::TableDef &table = core::tables::unitsX();
    const QString value = engine::textLiteral(CleanText(user).trimmed());
    dm.inOneChange({table}, [&] {
        engine::Query &q = dm.Sx();
        q.setSql({QStringLiteral("UPDATE ") + dm.quotedTable(table) + QStringLiteral(" SET ") +
                      kColumn + u'=' + value,
                  unitCondition(unitId)});
        if (q.execSql() > 0)
            return;
        q.setSql({QStringLiteral("INSERT INTO ") + dm.quotedTable(table) +
                      QStringLiteral(" (IDUNIT,") + kColumn + u')',
                  QStringLiteral("VALUES (") + QString::number(unitId) + u',' + value + u')'});
        q.execSql();
    });
}

} // namespace regesapi
