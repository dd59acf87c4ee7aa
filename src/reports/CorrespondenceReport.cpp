/*
 * Builds the SQL for the acts of one unit in a period and opens a query with it. The inner joins
 * leave out an act whose employee or unit row does not exist. The unit is matched by name, so
 * units sharing a name are reported together.
 */
#include "reports/CorrespondenceReport.h"

#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/SqlLiteral.h"

namespace reports::correspondence {

QStringList statement(const DataModule &data, const QString &unitName, const QDate &from,
                      const QDate &to)
{
    // Name and dates go in through the literal helpers, which write them as SQL values; plain
    // concatenation would break on a name holding a quote.
    return {
        QStringLiteral("SELECT A.NRA, A.DATAA, A.TIPACT, B.NUME"),
        QStringLiteral("FROM ") + data.quotedTable(core::tables::acts()) + QStringLiteral(" A"),
        QStringLiteral("JOIN ") + data.quotedTable(core::tables::employees()) +
            QStringLiteral(" B"),
        QStringLiteral("    ON A.IDSAL=B.IDSAL"),
        QStringLiteral("JOIN ") + data.quotedTable(core::tables::units()) + QStringLiteral(" C"),
        QStringLiteral("    ON A.IDUNIT=C.IDUNIT"),
        QStringLiteral("WHERE C.NUMEU=") + engine::textLiteral(unitName),
        QStringLiteral("AND A.DATAA>=") + engine::dateLiteral(from),
        QStringLiteral("AND A.DATAA<=") + engine::dateLiteral(to),
        QStringLiteral("ORDER BY A.NRA"),
    };
}

void openQuery(engine::Query &query, const DataModule &data, const QString &unitName,
               const QDate &from, const QDate &to)
{
    query.setSql(statement(data, unitName, from, to));
    query.open();
}

} // namespace reports::correspondence
