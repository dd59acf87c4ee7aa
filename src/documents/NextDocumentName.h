#pragma once

#include <QString>

class DataModule;

namespace documents {

// The folder documents are written to: TEMP in the program folder.
QString documentFolder(const DataModule &data);

// The first free name folder/base + n + extension for n from 0 to count - 1, creating folder (for
// its user alone) when missing; empty when all are held. A name is free when no file has it, or its
// file can be deleted (it is). A file open in a word processor can be deleted on this system, so a
// file beside it named ".~lock." + name + "#" (the office suite's lock) holds the name as well.
QString NextDocumentName(const QString &folder, const QString &base, const QString &extension,
                         int count = 1000);

// NextDocumentName in the document folder; throws std::runtime_error "Nu mai pot crea
// documente in <folder>: inchideti documentele deschise!" when every name is held.
QString takeDocumentName(const DataModule &data, const QString &base, const QString &extension);

} // namespace documents
