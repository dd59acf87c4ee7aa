#include "app/CarriedFiles.h"

#include "app/AppInfo.h"
#include "core/CorTable.h"
#include "core/DataModule.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "reports/CorrespondenceReport.h"
#include "reports/CorrespondenceTemplate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The SHA-256 of every template an earlier version carried, so that a start can tell a
// template its user never touched (replaced by the present one) from one the user edited.
const std::pair<const char *, const char *> kEarlierTemplates[] = {
    {"CIM.rtf", "be4a0fc859f6ebc025737b195be20f9c7fccbaf8e0857119f7c2e8811b124aed"},
    {"CIM.rtf", "7a0a3d385f7e254c0a6658701d71af63222bb1f087735378cadcd6929eecbd6a"},
    {"Cerere.rtf", "8274be02728097b1b1c6ada989bd621cc4cd999981d02b812bc4fa483ce775da"},
    {"Decizie.rtf", "4665527cd4c03765017ef8d9ef4238626ec87c52e4d81c812dd5e807f253cf57"},
    {"Adeverinta.rtf", "8fac1386859e380d37f87f95600540a905913033452be22cb54e01d55fce12e0"},
    {"ActAditional.rtf", "64259563319ea2bd01c6493852e5f8381828ef5529d7d09920cb142f3a3956b1"},
};

bool shippedEarlier(const char *name, const QByteArray &bytes)
{
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    for (const auto &[earlier, sha] : kEarlierTemplates)
        if (qstrcmp(earlier, name) == 0 && hash == sha)
            return true;
    return false;
}

// The workbook template that CheckVersion refreshes after an update.
constexpr const char *kWorkbook = reports::correspondence::kTemplateName;
// Version 1.0003 with four implied decimals, the scale in which the setting is read.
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
    // The name serves as a wildcard filter here, so the comparison below confirms a real match.
    // When several files differ only in case, the first in QDir's name order is taken.
    const QStringList found =
        dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    return folder + u'/' + name;
}

QByteArray carriedBytes(const CarriedFile &file)
{
    // An entry has either a build function or a resource, the other being null, so this test
    // decides which one is used.
    if (file.build)
        return file.build();
    QFile source(QString::fromLatin1(file.resource));
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("Resursa lipseste din program: ") + file.resource);
    return source.readAll();
}

bool ExtractResource(const CarriedFile &file, const QString &path)
{
    // Fetched outside the try block, so that a missing resource keeps its own message instead of
    // being reported as a write failure.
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

// An error ends the loop at once: files written before it stay, and the next call writes just
// those still missing.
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

QStringList UpgradeModels(const DataModule &data)
{
    QStringList kept;
    for (const CarriedFile &file : kCarried) {
        if (file.folder != F::Data || !QByteArray(file.name).endsWith(".rtf"))
            continue;
        const QString path = carriedPath(data, file);
        QFile present(path);
        // Only a regular file is read: a pipe under a template's name would never end.
        if (!QFileInfo(path).isFile() || !present.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = present.readAll();
        present.close();
        if (bytes == carriedBytes(file))
            continue;
        if (shippedEarlier(file.name, bytes))
            ExtractResource(file, path);
        else
            kept << path;
    }
    return kept;
}

void CheckVersion(const DataModule &data)
{
    // This relies on the caller storing the new version only after the check. StartupSequence::run
    // does so at its end, so a refresh that throws is tried again at the next start.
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
