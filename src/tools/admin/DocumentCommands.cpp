// Commands that write the documents of the register without the windows, for batch printing.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "documents/DocumentFile.h"
#include "documents/Documents.h"
#include "engine/sql/Query.h"
#include "files/OutputTarget.h"

#include <QDir>

namespace admin {

namespace {

using documents::Row;

QString wholeNumber(const QString &argument)
{
    bool ok = false;
    const qlonglong id = argument.toLongLong(&ok);
    if (!ok || id < 0)
        throw CommandError(QStringLiteral("not an id: ") + argument);
    return QString::number(id);
}

namespace tables = core::tables;

// The row of table whose id is id.
Row rowById(DataModule &data, const tables::TableDef &table, const QString &id)
{
    engine::Query &query = data.Sx();
    query.setSql({QStringLiteral("SELECT * FROM ") + data.quotedTable(table),
                  QStringLiteral("WHERE ") + table.idColumn + u'=' + id});
    query.open();
    if (query.isEmpty()) {
        query.close();
        throw CommandError(
            QStringLiteral("no row of %1 with %2 %3").arg(table.name, table.idColumn, id));
    }
    Row row = Row::fromQuery(query, table.name);
    query.close();
    return row;
}

// The contract with its employee and unit.
documents::DocumentRows contractRows(DataModule &data, const QString &contractId)
{
    const Row contract = rowById(data, tables::contracts(), contractId);
    return {rowById(data, tables::units(), contract[tables::units().idColumn]),
            rowById(data, tables::employees(), contract[tables::employees().idColumn]), contract,
            Row()};
}

void document(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    DataModule &data = folder.data();
    const QString id = wholeNumber(args[2]);
    documents::Document document;
    if (args[1] == QLatin1String("cim")) {
        document = documents::contractDocument(data, contractRows(data, id));
    } else if (args[1] == QLatin1String("act")) {
        const Row act = rowById(data, tables::acts(), id);
        documents::DocumentRows rows = contractRows(data, act[tables::contracts().idColumn]);
        rows.act = act;
        const auto found = documents::actDocument(data, rows);
        if (!found)
            throw CommandError(QStringLiteral("the act %1 is of kind \"%2\", which has no template")
                                   .arg(id, act["TIPACT"]));
        document = *found;
    } else {
        throw CommandError(QStringLiteral("the kind of document is cim or act, not ") + args[1]);
    }
    const QString destination = QDir::cleanPath(QDir().absoluteFilePath(args[3]));
    files::refuseOutput(destination, {folder.path()});
    documents::writeDocument(document.templatePath, document.pairs, destination);
    out << "writing " << destination << '\n';
}

const CommandRegistration registration{
    {"document",
     {"DIR", "KIND", "ID", "OUT"},
     "write the filled document of a contract (KIND cim, ID an IDCIM) or an act (KIND act, ID an "
     "IDACT) to OUT, from the templates of DIR",
     15,
     &document}};

} // namespace

} // namespace admin
