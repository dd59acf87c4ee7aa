#pragma once

#include "documents/DocumentPairs.h"

#include <QString>

#include <optional>

class DataModule;

// The documents of the register: which template, which file name, which pairs, and the rows
// they are made of.
namespace documents {

struct Document
{
    QString templatePath; // in the database folder
    QString baseName;     // "CIM" or "Acte"
    QList<Pair> pairs;
};

// The rows of a contract (and of one of its acts, when actId is given) with their companions
// and the contract's acts by date, as the tables hold them now; today is the day the document
// is made. Throws std::runtime_error "no row of <table> with <column> <id>" for an id the
// tables lack.
DocumentRows readRows(DataModule &data, const QString &contractId, const QString &actId = {});

// The kinds of contract document: the contract itself, the information given before it is
// signed, and the employment certificate.
enum class ContractKind
{
    Contract,
    Information,
    Certificate,
};
Document contractDocument(const DataModule &data, const DocumentRows &rows,
                          ContractKind kind = ContractKind::Contract);
// Nothing for an act whose kind has no template.
std::optional<Document> actDocument(const DataModule &data, const DocumentRows &rows);

} // namespace documents
