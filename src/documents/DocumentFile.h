#pragma once

#include <QByteArray>
#include <QString>

namespace documents {

// Writes bytes as the whole of path, through a temporary file renamed into place, so a reader
// never sees half a document. Throws std::runtime_error "Nu pot scrie fisierul <path> !".
void writeDocumentFile(const QString &path, const QByteArray &bytes);

} // namespace documents
