#pragma once

#include "backup/Archive.h"

namespace backup::detail {

// CompressFiles with the limit on compressed bytes held for files ahead of the one being
// appended made explicit, so that the bounded path can be exercised with small folders.
void compressFiles(const QStringList &files, const QString &target, const Progress &progress,
                   int threads, qint64 bufferBudget);

} // namespace backup::detail
