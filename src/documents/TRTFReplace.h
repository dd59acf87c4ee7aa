#pragma once

#include "documents/RtfText.h"

#include <QObject>
#include <QString>

// Turns an RTF template into a filled document: RTFSursa is read, every registered
// placeholder replaced by its value, the result written to RTFDest and opened.
//
//   rtf.RTFSursa = template; rtf.RTFDest = document;
//   rtf.Prepare();                 // probes both files, empties the pairs
//   rtf.AddPair("[NUME]", name);   // once per placeholder, in order
//   rtf.ReplaceAll();              // writes and opens; throws when it cannot
class TRTFReplace final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TRTFReplace)
public:
    explicit TRTFReplace(QObject *parent = nullptr);

    QString RTFSursa;
    QString RTFDest;

    // False when the template is missing or empty, or RTFDest cannot be created; the pairs
    // are then left as they were. Otherwise RTFDest holds the template's header (its lines up
    // to the first "\pard", or all of it when there is none) and the pairs are emptied.
    bool Prepare();
    void AddPair(const QString &key, const QString &value);
    // WriteDest, then OpenDest.
    void ReplaceAll();
    // Writes the filled document to RTFDest as one line. Throws std::runtime_error with the
    // text the user reads: "Nu gasesc modelul <path>!", an empty template; files::FileError
    // when RTFDest cannot be written.
    void WriteDest();
    // Opens RTFDest with the program the desktop associates with it; nothing when RTFDest
    // is empty or has no folder part.
    void OpenDest();

    const QList<documents::Replacement> &pairs() const { return m_pairs; }

private:
    QList<documents::Replacement> m_pairs;
};
