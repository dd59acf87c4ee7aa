#pragma once

#include <QString>
#include <QStringList>

// Files of a database folder are named without regard to letter case (folders copied from
// systems that ignore case spell them in any way).
namespace engine::folderfiles {

// The existing files in path's folder whose names equal path's file name without regard to
// case; path itself comes first when it exists.
QStringList matches(const QString &path);

// The first of matches(path), or path itself when nothing matches.
QString resolve(const QString &path);

} // namespace engine::folderfiles
