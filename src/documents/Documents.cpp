#include "documents/Documents.h"

#include "core/DataModule.h"
#include "engine/dbf/FolderFiles.h"

namespace documents {

namespace {

QString templatePath(const DataModule &data, const QString &fileName)
{
    return engine::folderfiles::resolve(data.DataFolder + u'/' + fileName);
}

} // namespace

Document contractDocument(const DataModule &data, const DocumentRows &rows)
{
    return {templatePath(data, QStringLiteral("CIM.rtf")), QStringLiteral("CIM"),
            ContractDocumentPairs(rows.unit, rows.employee, rows.contract)};
}

std::optional<Document> actDocument(const DataModule &data, const DocumentRows &rows)
{
    const QString file = actTemplate(rows.act[QStringLiteral("TIPACT")]);
    if (file.isEmpty())
        return std::nullopt;
    return Document{templatePath(data, file), QStringLiteral("Acte"),
                    ActDocumentPairs(rows.unit, rows.employee, rows.contract, rows.act)};
}

} // namespace documents
