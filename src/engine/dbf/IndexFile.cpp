#include "engine/dbf/IndexFile.h"

#include "engine/dbf/FolderFiles.h"

#include <QFile>

namespace engine {

void detachIndex(const QString &path)
{
    QFile file(folderfiles::resolve(path));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    // A file too short to hold a header is left alone rather than stretched.
    if (file.size() > 28 && file.seek(28))
        file.write(QByteArray(1, '\0'));
    file.close();
    if (path.size() < 4)
        return;
    for (const QString &index : folderfiles::matches(path.chopped(4) + QStringLiteral(".mdx")))
        QFile::remove(index);
}

} // namespace engine
