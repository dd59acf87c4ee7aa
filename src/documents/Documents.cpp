#include "documents/Documents.h"

#include "core/DataModule.h"
#include "core/TableSchemas.h"
#include "engine/dbf/FolderFiles.h"
#include "engine/sql/Query.h"

#include <QDate>

#include <map>
#include <stdexcept>

namespace documents {

namespace tables = core::tables;

namespace {

QString templatePath(const DataModule &data, const QString &fileName)
{
    return engine::folderfiles::resolve(data.DataFolder + u'/' + fileName);
}

// The rows of table whose column holds id, in the order asked.
QList<Row> rowsWhere(DataModule &data, const tables::TableDef &table, const QString &column,
                     const QString &id, const QString &order = {})
{
    QList<Row> rows;
    if (!data.session().tables().exists(data.tablePath(table)))
        return rows;
    engine::Query query(data.session());
    QStringList sql{QStringLiteral("SELECT * FROM ") + data.quotedTable(table),
                    QStringLiteral("WHERE ") + column + u'=' + id};
    if (!order.isEmpty())
        sql << QStringLiteral("ORDER BY ") + order;
    query.setSql(sql);
    query.open();
    for (query.first(); !query.eof(); query.next())
        rows.append(Row::fromQuery(query, table.name));
    query.close();
    return rows;
}

Row rowById(DataModule &data, const tables::TableDef &table, const QString &id)
{
    const QList<Row> rows = rowsWhere(data, table, table.idColumn, id);
    if (rows.isEmpty())
        throw std::runtime_error(QStringLiteral("no row of %1 with %2 %3")
                                     .arg(table.name, table.idColumn, id)
                                     .toStdString());
    return rows.first();
}

// The companion row of a table's row: the one the tables hold, else blanks (the defaults),
// also for a database that has no companion yet.
Row companionRow(DataModule &data, const tables::TableDef &table, const QString &id)
{
    const tables::TableList companions = tables::companionsOf(table);
    if (companions.empty())
        return {};
    const tables::TableDef &companion = companions.front();
    const QList<Row> rows = rowsWhere(data, companion, companion.idColumn, id);
    if (!rows.isEmpty())
        return rows.first();
    QStringList names;
    for (const QString &column : companion.columns)
        names << column.section(u' ', 0, 0);
    return Row(names, QStringList(names.size(), QString()));
}

} // namespace

DocumentRows readRows(DataModule &data, const QString &contractId, const QString &actId)
{
    DocumentRows rows;
    rows.today = QDate::currentDate();
    rows.contract = rowById(data, tables::contracts(), contractId);
    rows.contractX = companionRow(data, tables::contracts(), contractId);
    const QString unitId = rows.contract[tables::units().idColumn];
    rows.unit = rowById(data, tables::units(), unitId);
    rows.unitX = companionRow(data, tables::units(), unitId);
    rows.employee = rowById(data, tables::employees(), rows.contract[tables::employees().idColumn]);
    if (!actId.isEmpty()) {
        rows.act = rowById(data, tables::acts(), actId);
        if (rows.act[tables::contracts().idColumn] != contractId)
            throw std::runtime_error(QStringLiteral("the act %1 is not of the contract %2")
                                         .arg(actId, contractId)
                                         .toStdString());
        rows.actX = companionRow(data, tables::acts(), actId);
    }
    // The companions of the contract's acts in one pass, not one statement per act.
    std::map<QString, Row> actCompanions;
    if (const tables::TableList c = tables::companionsOf(tables::acts()); !c.empty())
        for (const Row &x : rowsWhere(data, c.front(), tables::contracts().idColumn, contractId))
            actCompanions[x[tables::acts().idColumn]] = x;
    for (const Row &act :
         rowsWhere(data, tables::acts(), tables::contracts().idColumn, contractId, "DATAA"))
        rows.history.append({act, actCompanions[act[tables::acts().idColumn]]});
    return rows;
}

Document contractDocument(const DataModule &data, const DocumentRows &rows, ContractKind kind)
{
    switch (kind) {
    case ContractKind::Information:
        return {templatePath(data, QStringLiteral("Informare.rtf")), QStringLiteral("Informare"),
                ContractDocumentPairs(rows)};
    case ContractKind::Certificate:
        return {templatePath(data, QStringLiteral("AdeverintaSalariat.rtf")),
                QStringLiteral("Adeverinta"), ContractDocumentPairs(rows)};
    case ContractKind::Contract:
        break;
    }
    return {templatePath(data, QStringLiteral("CIM.rtf")), QStringLiteral("CIM"),
            ContractDocumentPairs(rows)};
}

std::optional<Document> actDocument(const DataModule &data, const DocumentRows &rows)
{
    const QString file = actTemplate(rows.act[QStringLiteral("TIPACT")]);
    if (file.isEmpty())
        return std::nullopt;
    return Document{templatePath(data, file), QStringLiteral("Acte"), ActDocumentPairs(rows)};
}

} // namespace documents
