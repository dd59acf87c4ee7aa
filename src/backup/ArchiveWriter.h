#pragma once

#include "backup/Archive.h"

namespace backup::detail {

// CompressFiles with the piece size made explicit, so that files of many pieces can be
// exercised with small folders.
void compressFiles(const QStringList &files, const QString &target, const Progress &progress,
                   int threads, qint64 pieceSize);

} // namespace backup::detail
