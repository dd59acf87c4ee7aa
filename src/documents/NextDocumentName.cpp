/*
 * Finds a numbered file name that a new document can take, removing an old file of that name on
 * the way. NextDocumentName passes over names with an office lock file and names whose removal
 * fails. takeDocumentName runs it on the program's TEMP folder and turns an empty result into an
 * exception.
 */
#include "documents/NextDocumentName.h"

#include "core/DataModule.h"
#include "files/FileError.h"
#include "files/Files.h"

#include <QFileInfo>

#include <stdexcept>

namespace documents {

namespace {

bool lockedByOffice(const QString &folder, const QString &name)
{
    return QFileInfo::exists(folder + QStringLiteral("/.~lock.") + name + u'#');
}

} // namespace

QString documentFolder(const DataModule &data)
{
    return data.ProgramFolder + QStringLiteral("/TEMP");
}

QString NextDocumentName(const QString &folder, const QString &base, const QString &extension,
                         int count)
{
    files::makePrivateFolder(folder);
    for (int n = 0; n < count; ++n) {
        const QString name = base + QString::number(n) + extension;
        const QString path = folder + u'/' + name;
        if (lockedByOffice(folder, name))
            continue;
        try {
            // The removal is itself the test of whether the name is free. Nothing is created
            // afterwards, so the name is not reserved, and a second call before the file is
            // written can return the same path.
            files::removeFile(path);
            return path;
        } catch (const files::FileError &) {
            // Still held by whoever has it open.
        }
    }
    return {};
}

QString takeDocumentName(const DataModule &data, const QString &base, const QString &extension)
{
    const QString folder = documentFolder(data);
    const QString path = NextDocumentName(folder, base, extension);
    if (path.isEmpty())
        throw std::runtime_error("Nu mai pot crea documente in " + folder.toStdString() +
                                 ": inchideti documentele deschise!");
    return path;
}

} // namespace documents
