#include "reges/EmployeeFields.h"

#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/SqlLiteral.h"
#include "reges/SchemaCheck.h"
#include "rules/TextChecks.h"

namespace reges {

namespace {

const core::tables::TableDef &table()
{
    return core::tables::employeesX();
}

QString text(const QString &typed)
{
    return engine::textLiteral(CleanText(typed).trimmed());
}

} // namespace

EmployeeFields employeeFieldsOf(const engine::Query &q)
{
    return {q.asString(QStringLiteral("NUMEF")),    q.asString(QStringLiteral("PRENUME")),
            q.asString(QStringLiteral("CETATEAN")), q.asString(QStringLiteral("TARADOM")),
            q.asString(QStringLiteral("TIPACTID")), int(q.asInteger(QStringLiteral("SIRUTA")))};
}

EmployeeFields readEmployeeFields(DataModule &dm, const QString &employeeId)
{
    EmployeeFields f;
    if (!dm.session().tables().exists(dm.tablePath(table())))
        return f;
    engine::Query q(dm.session());
    q.setSql({QStringLiteral("SELECT * FROM ") + dm.quotedTable(table()),
              QStringLiteral("WHERE IDSAL=") + employeeId});
    q.open();
    if (!q.isEmpty())
        f = employeeFieldsOf(q);
    q.close();
    return f;
}

QList<QStringList> employeeFieldsStatements(const DataModule &dm, const EmployeeFields &f,
                                            const QString &unitId, const QString &employeeId)
{
    QList<QStringList> statements = {{QStringLiteral("DELETE FROM ") + dm.quotedTable(table()),
                                      QStringLiteral("WHERE IDSAL=") + employeeId}};
    if (f == EmployeeFields())
        return statements;
    statements.append(
        {QStringLiteral("INSERT INTO ") + dm.quotedTable(table()) +
             QStringLiteral(
                 " (IDUNIT, IDSAL, NUMEF, PRENUME, CETATEAN, TARADOM, TIPACTID, SIRUTA)"),
         QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
             .arg(unitId, employeeId, text(f.surname), text(f.firstNames), text(f.citizenship),
                  text(f.country), text(f.identityDocument), QString::number(f.siruta))});
    return statements;
}

const QStringList &identityDocuments()
{
    static const QStringList kinds = schemaEnumeration(QStringLiteral("TipActIdentitate"));
    return kinds;
}

} // namespace reges
