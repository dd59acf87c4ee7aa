#pragma once

#include "documents/DocumentPairs.h"

#include <QObject>

// The windows' document component over documents::writeDocument: collects a template, a
// destination and the pairs, writes the document and opens it.
//
//   rtf.RTFSursa = template; rtf.RTFDest = document;
//   rtf.Prepare(); rtf.AddPair("[NUME]", name);
//   rtf.ReplaceAll();              // writes and opens; throws when it cannot
class TRTFReplace final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TRTFReplace)
public:
    explicit TRTFReplace(QObject *parent = nullptr);

    QString RTFSursa;
    QString RTFDest;

    // Looks without writing: false, the pairs left as they were, when RTFSursa names no file
    // or an empty one, or RTFDest has no folder to be written in; otherwise empties the pairs.
    bool Prepare();
    void AddPair(const QString &key, const QString &value);
    // Writes RTFDest (documents::writeDocument, which says how it fails), then opens it.
    void ReplaceAll();
    // Opens RTFDest with the program the desktop associates with it; nothing when RTFDest
    // is empty or has no folder part.
    void OpenDest();

    const QList<documents::Pair> &pairs() const { return m_pairs; }

private:
    QList<documents::Pair> m_pairs;
};
