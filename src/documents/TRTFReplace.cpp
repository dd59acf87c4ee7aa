/*
 * Writes the filled document and then opens it; when WriteDest throws, OpenDest is not reached and
 * nothing is opened.
 */
#include "documents/TRTFReplace.h"

#include "ui/FileOpener.h"

TRTFReplace::TRTFReplace(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("RTF1"));
}

void TRTFReplace::ReplaceAll()
{
    WriteDest();
    OpenDest();
}

void TRTFReplace::OpenDest()
{
    const qsizetype slash = RTFDest.lastIndexOf(u'/');
    if (RTFDest.isEmpty() || slash <= 0)
        return;
    FileOpener::open(RTFDest);
}
