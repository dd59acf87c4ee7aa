#include "documents/TRTFReplace.h"

#include "documents/DocumentFile.h"
#include "ui/FileOpener.h"

#include <QFileInfo>

TRTFReplace::TRTFReplace(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("RTF1"));
}

bool TRTFReplace::Prepare()
{
    const QFileInfo source(RTFSursa);
    const QFileInfo folder(QFileInfo(RTFDest).absolutePath());
    if (RTFSursa.isEmpty() || !source.isFile() || source.size() == 0 || RTFDest.isEmpty() ||
        !folder.isDir() || !folder.isWritable())
        return false;
    m_pairs.clear();
    return true;
}

void TRTFReplace::AddPair(const QString &key, const QString &value)
{
    m_pairs.append({key, value});
}

void TRTFReplace::ReplaceAll()
{
    documents::writeDocument(RTFSursa, m_pairs, RTFDest);
    OpenDest();
}

void TRTFReplace::OpenDest()
{
    const qsizetype slash = RTFDest.lastIndexOf(u'/');
    if (RTFDest.isEmpty() || slash <= 0)
        return;
    FileOpener::open(RTFDest);
}
