#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

class DataModule;

// The files the program carries inside itself and writes out when they are missing: the
// backup-file icon in the program folder, the occupation table and the templates in the
// database folder.
namespace app {

struct CarriedFile
{
    enum class Folder
    {
        Program,
        Data
    };

    Folder folder;
    const char *name;      // file name in that folder
    const char *resource;  // Qt resource holding the bytes, or
    QByteArray (*build)(); // the function that gives them (a table the build generates)
};

// The bytes of a carried file; throws std::runtime_error when the resource is missing.
QByteArray carriedBytes(const CarriedFile &file);

// Every carried file, in the order they are written.
std::span<const CarriedFile> carriedFiles();

// The target path of a carried file for the folders of data.
QString carriedPath(const DataModule &data, const CarriedFile &file);

// The existing file in folder whose name equals name without regard to letter case, or
// folder + "/" + name when there is none.
QString findCaseInsensitive(const QString &folder, const QString &name);

// Writes the bytes of a carried file to path, created or overwritten (through a temporary
// file renamed into place). Throws std::runtime_error when the bytes are missing or the file
// cannot be written.
bool ExtractResource(const CarriedFile &file, const QString &path);

// Writes every carried file that is missing (compared without regard to letter case).
void ExtractModels(const DataModule &data);

// The same for the files of one folder; returns the paths written.
QStringList ExtractMissing(const DataModule &data, CarriedFile::Folder folder);

// Templates the program shipped before its present ones: a file in the database folder that is
// still one of them, byte for byte, is replaced by the present template; one that is neither
// was edited by its user and is kept. Returns the paths of the kept ones (empty when every
// template is the present one or was replaced).
QStringList UpgradeModels(const DataModule &data);

// After a start by a program older than 1.0003 ("77"/"VER" below it, absent counting as 0),
// the workbook template is replaced by the current one.
void CheckVersion(const DataModule &data);

} // namespace app
