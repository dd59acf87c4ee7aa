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

// The column of the unit's row in table; empty when the table or the row is missing.
QString unitValue(DataModule &dm, const core::tables::TableDef &table, const QString &column,
                  qint64 unitId)
{
    if (!dm.session().tables().exists(dm.tablePath(table)))
        return {};
    engine::Query q(dm.session());
    q.setSql({QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + dm.quotedTable(table),
              unitCondition(unitId)});
    q.open();
    const QString value = q.eof() ? QString() : q.asString(column).trimmed();
    q.close();
    return value;
}

} // namespace

QString readApiUser(DataModule &dm, qint64 unitId)
{
    return unitValue(dm, core::tables::unitsX(), kColumn, unitId);
}

QString readFiscalCode(DataModule &dm, qint64 unitId)
{
    return unitValue(dm, core::tables::units(), QStringLiteral("CF"), unitId);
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
