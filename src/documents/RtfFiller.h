#pragma once

#include "documents/RtfText.h"

#include <QString>

namespace documents {

// Turns an RTF template into a filled document: RTFSursa is read, every registered
// placeholder replaced by its value, the result written to RTFDest. Opening what was written
// is the window layer's (TRTFReplace).
//
//   rtf.RTFSursa = template; rtf.RTFDest = document;
//   rtf.Prepare();                 // probes both files, empties the pairs
//   rtf.AddPair("[NUME]", name);   // once per placeholder, in order
//   rtf.WriteDest();               // throws when it cannot
class RtfFiller
{
public:
    QString RTFSursa;
    QString RTFDest;

    // False when the template is missing or empty, or RTFDest cannot be created; the pairs
    // are then left as they were. Otherwise RTFDest holds the template's header (its lines up
    // to the first "\pard", or all of it when there is none) and the pairs are emptied.
    bool Prepare();
    void AddPair(const QString &key, const QString &value);
    // Writes the filled document to RTFDest as one line. Throws std::runtime_error with the
    // text the user reads: "Nu gasesc modelul <path>!", an empty template; files::FileError
    // when RTFDest cannot be written.
    void WriteDest();

    const QList<Replacement> &pairs() const { return m_pairs; }

private:
    QList<Replacement> m_pairs;
};

} // namespace documents
