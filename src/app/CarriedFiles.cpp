#include "app/CarriedFiles.h"

#include "app/AppInfo.h"
#include "core/CorTable.h"
#include "core/DataModule.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "reports/CorrespondenceReport.h"
#include "reports/CorrespondenceTemplate.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace app {

namespace {

using F = CarriedFile::Folder;

// One line per carried file; a template is added here and under resources/templates.
const CarriedFile kCarried[] = {
    {F::Program, "ico1.ico", ":/carried/ico1.ico", nullptr},
    {F::Data, "CIM.rtf", ":/carried/CIM.rtf", nullptr},
    {F::Data, "Cerere.rtf", ":/carried/Cerere.rtf", nullptr},
    {F::Data, "Decizie.rtf", ":/carried/Decizie.rtf", nullptr},
    {F::Data, "Adeverinta.rtf", ":/carried/Adeverinta.rtf", nullptr},
    {F::Data, "ActAditional.rtf", ":/carried/ActAditional.rtf", nullptr},
    {F::Data, "Informare.rtf", ":/carried/Informare.rtf", nullptr},
    {F::Data, "AdeverintaSalariat.rtf", ":/carried/AdeverintaSalariat.rtf", nullptr},
    {F::Data, reports::correspondence::kTemplateName, nullptr,
     &reports::correspondence::templateBytes},
    {F::Data, "Cor.dbf", nullptr, &core::cortable::bytes},
};

// The workbook template that CheckVersion refreshes after an update.
constexpr const char *kWorkbook = reports::correspondence::kTemplateName;
constexpr qint64 kWorkbookVersion = 10003;

const CarriedFile *carried(const char *name)
{
    for (const CarriedFile &file : kCarried)
        if (qstrcmp(file.name, name) == 0)
            return &file;
    return nullptr;
}

} // namespace

std::span<const CarriedFile> carriedFiles()
{
    return kCarried;
}

QString carriedPath(const DataModule &data, const CarriedFile &file)
{
    const QString &folder = file.folder == F::Program ? data.ProgramFolder : data.DataFolder;
    return findCaseInsensitive(folder, QString::fromLatin1(file.name));
}

QString findCaseInsensitive(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QStringList found =
        dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    return folder + u'/' + name;
}

QByteArray carriedBytes(const CarriedFile &file)
{
    if (file.build)
        return file.build();
    QFile source(QString::fromLatin1(file.resource));
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("Resursa lipseste din program: ") + file.resource);
    return source.readAll();
}

bool ExtractResource(const CarriedFile &file, const QString &path)
{
    const QByteArray bytes = carriedBytes(file);
    try {
        files::replaceFile(path, bytes);
    } catch (const files::FileError &) {
        throw std::runtime_error("Nu pot scrie fisierul " + path.toStdString() + " !");
    }
    return true;
}

void ExtractModels(const DataModule &data)
{
    ExtractMissing(data, F::Program);
    ExtractMissing(data, F::Data);
}

QStringList ExtractMissing(const DataModule &data, CarriedFile::Folder folder)
{
    QStringList written;
    for (const CarriedFile &file : kCarried) {
        const QString path = carriedPath(data, file);
        if (file.folder == folder && !QFile::exists(path)) {
            ExtractResource(file, path);
            written << path;
        }
    }
    return written;
}

void CheckVersion(const DataModule &data)
{
    if (data.ReadSettingNumber(kProduct, QStringLiteral("VER")) >= kWorkbookVersion)
        return;
    // Only a workbook that can be put back is removed.
    if (const CarriedFile *workbook = carried(kWorkbook)) {
        const QString path = carriedPath(data, *workbook);
        if (QFile::exists(path) && !QFile::remove(path))
            throw std::runtime_error("Nu pot sterge fisierul " + path.toStdString() + " !");
    }
    ExtractModels(data);
}

} // namespace app
