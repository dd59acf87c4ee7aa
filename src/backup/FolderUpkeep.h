#pragma once

#include "backup/FolderReplacement.h"

#include <QString>

namespace backup {

// What every program and tool does first on a database folder it opens: a replacement a kill
// interrupted is finished (FinishInterruptedReplacement, with ownPrevious), a change a killed
// writer left in a table is put back, and what killed programs left in the folder (temporary
// files and folders, transaction markers) is removed once it is unlocked and a minute old.
// Bookkeeping that fails its checks is set aside (files::setAside), never applied.
Interrupted OpenDatabaseFolder(const QString &folder, const QString &ownPrevious = {});

} // namespace backup
