#pragma once

#include "documents/DocumentPairs.h"

#include <QString>

#include <optional>

class DataModule;

// The contract and act documents: which template, which file name, which pairs.
namespace documents {

struct DocumentRows
{
    Row unit;
    Row employee;
    Row contract;
    Row act; // empty for a contract document
};

struct Document
{
    QString templatePath; // in the database folder
    QString baseName;     // "CIM" or "Acte"
    QList<Pair> pairs;
};

Document contractDocument(const DataModule &data, const DocumentRows &rows);
// Nothing for an act whose kind has no template.
std::optional<Document> actDocument(const DataModule &data, const DocumentRows &rows);

} // namespace documents
