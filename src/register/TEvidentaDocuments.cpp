// The documents of the register window: the current contract, or the current act, filled
// into its template.
#include "register/TEvidenta.h"

#include "documents/Documents.h"
#include "documents/NextDocumentName.h"
#include "documents/TRTFReplace.h"
#include "engine/sql/Query.h"

documents::DocumentRows TEvidenta::currentRows(bool withAct) const
{
    return documents::readRows(m_dm, Cx->asString(core::tables::contracts().idColumn),
                               withAct ? Dx->asString(core::tables::acts().idColumn) : QString());
}

void TEvidenta::printDocument(const documents::Document &document)
{
    const QString destination =
        documents::takeDocumentName(m_dm, document.baseName, QStringLiteral(".rtf"));
    RTF1->RTFSursa = document.templatePath;
    RTF1->RTFDest = destination;
    // A failure shows up when the document is written, with its own message.
    RTF1->Prepare();
    for (const documents::Pair &pair : document.pairs)
        RTF1->AddPair(pair.key, pair.value);
    RTF1->ReplaceAll();
}

void TEvidenta::printContractDocument(documents::ContractKind kind)
{
    if (!Cx->isActive() || Cx->isEmpty())
        return;
    printDocument(documents::contractDocument(m_dm, currentRows(false), kind));
}

void TEvidenta::ListCIMBClick()
{
    printContractDocument(documents::ContractKind::Contract);
}

void TEvidenta::ListInformareClick()
{
    printContractDocument(documents::ContractKind::Information);
}

void TEvidenta::ListAdeverintaClick()
{
    printContractDocument(documents::ContractKind::Certificate);
}

void TEvidenta::ListActBClick()
{
    if (!Dx->isActive() || Dx->isEmpty())
        return;
    // When actDocument yields no document, printDocument is not reached and no file name is taken.
    if (const auto document = documents::actDocument(m_dm, currentRows(true)))
        printDocument(*document);
}
