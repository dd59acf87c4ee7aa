#pragma once

#include "documents/RtfFiller.h"

#include <QObject>

// The register window's document component: fills a template like RtfFiller, then opens the
// written document.
//
//   rtf.RTFSursa = template; rtf.RTFDest = document;
//   rtf.Prepare(); rtf.AddPair("[NUME]", name);
//   rtf.ReplaceAll();              // writes and opens; throws when it cannot
class TRTFReplace final : public QObject, public documents::RtfFiller
{
    Q_OBJECT
    Q_DISABLE_COPY(TRTFReplace)
public:
    explicit TRTFReplace(QObject *parent = nullptr);

    // WriteDest, then OpenDest.
    void ReplaceAll();
    // Opens RTFDest with the program the desktop associates with it; nothing when RTFDest
    // is empty or has no folder part.
    void OpenDest();
};
