#pragma once

#include "documents/DocumentPairs.h"

#include <QByteArray>
#include <QString>

// A document as one function: the template's bytes and the document's values in, the file's
// bytes out. GUI-free.
namespace documents {

// The template's lines joined into one, every key of pairs (in any letter case) replaced by its
// value made RTF (rtfEscape); the first pair wins where keys compete, and no value is searched
// again.
QByteArray fillDocument(const QByteArray &rtfTemplate, const QList<Pair> &pairs);

// Reads the template once and writes the filled document once, whole or not at all
// (files::replaceFile), for its user alone: documents hold personal data. Throws
// std::runtime_error with the text the user reads ("Nu gasesc modelul <path>!", "Modelul
// <path> este gol!"), files::FileError when destination cannot be written or is refused as an
// output (files::refuseOutput: the template itself, or no regular file).
void writeDocument(const QString &templatePath, const QList<Pair> &pairs,
                   const QString &destination);

} // namespace documents
