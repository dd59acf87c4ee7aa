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

// Ids are put into the SQL text unquoted, so the argument is parsed and printed again as plain
// digits: "007" comes back as "7", while "-7" and "7a" are refused.
QString wholeNumber(const QString &argument)
{
    bool ok = false;
    const qlonglong id = argument.toLongLong(&ok);
    if (!ok || id < 0)
        throw CommandError(QStringLiteral("not an id: ") + argument);
    return QString::number(id);
}

namespace tables = core::tables;

const std::pair<const char *, documents::ContractKind> kContractKinds[] = {
    {"cim", documents::ContractKind::Contract},
    {"informare", documents::ContractKind::Information},
    {"adeverinta", documents::ContractKind::Certificate},
};

documents::Document chosenDocument(DataModule &data, const QString &kind, const QString &id)
{
    for (const auto &[name, contractKind] : kContractKinds)
        if (kind == QLatin1String(name))
            return documents::contractDocument(data, documents::readRows(data, id), contractKind);
    if (kind != QLatin1String("act"))
        throw CommandError(
            QStringLiteral("the kind of document is cim, informare, adeverinta or act, not ") +
            kind);
    engine::Query &query = data.Sx();
    query.setSql({QStringLiteral("SELECT IDCIM, TIPACT FROM ") + data.quotedTable(tables::acts()),
                  QStringLiteral("WHERE ") + tables::acts().idColumn + u'=' + id});
    query.open();
    const bool found = !query.isEmpty();
    const QString contractId = found ? query.asString(tables::contracts().idColumn) : QString();
    const QString actKind = found ? query.asString(QStringLiteral("TIPACT")) : QString();
    query.close();
    if (!found)
        throw CommandError(QStringLiteral("no row of Acte with IDACT ") + id);
    const auto document = documents::actDocument(data, documents::readRows(data, contractId, id));
    if (!document)
        throw CommandError(
            QStringLiteral("the act %1 is of kind \"%2\", which has no template").arg(id, actKind));
    return *document;
}

void document(const QStringList &args, QTextStream &out)
{
    DatabaseFolder folder(args[0], DatabaseFolder::Mode::MustExist);
    const documents::Document document =
        chosenDocument(folder.data(), args[1], wholeNumber(args[2]));
    const QString destination = QDir::cleanPath(QDir().absoluteFilePath(args[3]));
    files::refuseOutput(destination, {folder.path()});
    documents::writeDocument(document.templatePath, document.pairs, destination);
    out << "writing " << destination << '\n';
}

const CommandRegistration registration{
    {"document",
     {"DIR", "KIND", "ID", "OUT"},
     "write the filled document of a contract (KIND cim, ID an IDCIM), the information before "
     "it (informare), an employment certificate (adeverinta) or an act (KIND act, ID an IDACT) "
     "to OUT, from the templates of DIR",
     15,
     &document}};

} // namespace

} // namespace admin
