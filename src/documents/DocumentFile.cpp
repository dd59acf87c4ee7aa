/*
 * Writes a document through QSaveFile, whose commit puts the new file in place only after all the
 * bytes were written.
 */
#include "documents/DocumentFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace documents {

void writeDocumentFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw std::runtime_error("Nu pot scrie fisierul " + path.toStdString() + " !");
}

} // namespace documents
