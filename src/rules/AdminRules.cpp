#include "rules/AdminRules.h"

#include "core/FixedPoint.h"
#include "core/TableSchemas.h"
#include "engine/dbf/FolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace admin {

// The order is part of the stored data, because settings keep the position: moving or inserting an
// entry would change the county that existing numbers select. New entries can only go at the end.
const QStringList &counties()
{
    static const QStringList list = {
        QStringLiteral("ALBA"),          QStringLiteral("ARAD"),
        QStringLiteral("ARGES"),         QStringLiteral("BACAU"),
        QStringLiteral("BIHOR"),         QStringLiteral("BISTRITA-NASAUD"),
        QStringLiteral("BOTOSANI"),      QStringLiteral("BRASOV"),
        QStringLiteral("BRAILA"),        QStringLiteral("BUZAU"),
        QStringLiteral("CARAS-SEVERIN"), QStringLiteral("CALARASI"),
        QStringLiteral("CLUJ"),          QStringLiteral("CONSTANTA"),
        QStringLiteral("COVASNA"),       QStringLiteral("DAMBOVITA"),
        QStringLiteral("DOLJ"),          QStringLiteral("GALATI"),
        QStringLiteral("GIURGIU"),       QStringLiteral("GORJ"),
        QStringLiteral("HARGHITA"),      QStringLiteral("HUNEDOARA"),
        QStringLiteral("IALOMITA"),      QStringLiteral("IASI"),
        QStringLiteral("ILFOV"),         QStringLiteral("MARAMURES"),
        QStringLiteral("MEHEDINTI"),     QStringLiteral("MURES"),
        QStringLiteral("NEAMT"),         QStringLiteral("OLT"),
        QStringLiteral("PRAHOVA"),       QStringLiteral("SATU-MARE"),
        QStringLiteral("SALAJ"),         QStringLiteral("SIBIU"),
        QStringLiteral("SUCEAVA"),       QStringLiteral("TELEORMAN"),
        QStringLiteral("TIMIS"),         QStringLiteral("TULCEA"),
        QStringLiteral("VASLUI"),        QStringLiteral("VALCEA"),
        QStringLiteral("VRANCEA"),       QStringLiteral("BUCURESTI"),
    };
    return list;
}

const QList<TemplateEntry> &templates()
{
    static const QList<TemplateEntry> list = {
        {"Contract individual de munca", "CIMEdit", "CIMIni", "CIM.rtf"},
        {"Cerere", "CerereEdit", "CerereIni", "Cerere.rtf"},
        {"Decizie", "DecizieEdit", "DecizieIni", "Decizie.rtf"},
        {"Adeverinta", "AdeverintaEdit", "AdeverintaIni", "Adeverinta.rtf"},
        {"Act aditional", "ActAditionalEdit", "ActAditionalIni", "ActAditional.rtf"},
        {"Informare", "InformareEdit", "InformareIni", "Informare.rtf"},
        {"Adeverinta de salariat", "AdeverintaSalariatEdit", "AdeverintaSalariatIni",
         "AdeverintaSalariat.rtf"},
        {"Corespondenta", "CorespondentaEdit", "CorespondentaIni", "Corespondenta.xls"},
    };
    return list;
}

int countyIndex(qint64 storedFixed)
{
    const qint64 whole =
        storedFixed / core::fixedpoint::One; // truncates toward zero, as the whole part
    return whole >= 0 && whole < counties().size() ? static_cast<int>(whole) : -1;
}

QString withoutTrailingSeparator(const QString &folder)
{
    QString out = QDir::fromNativeSeparators(folder);
    // The length test keeps the root "/" from becoming an empty path; "/data//" becomes "/data".
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

bool hasQuote(const QString &path)
{
    return path.contains(QLatin1Char('"'));
}

bool sameFolder(const QString &a, const QString &b)
{
    // The text comparison comes first, so it also matches folders that do not exist.
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // The canonical path is empty for a folder that does not exist; without the test for empty,
    // two different missing folders would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool holdsDataTables(const QString &folder)
{
    for (const core::tables::TableDef &table : core::tables::all()) {
        const QString path = folder + QLatin1Char('/') + core::tables::fileName(table);
        // One missing table is enough to refuse the folder, and a directory bearing a table's name
        // does not count as its file.
        if (!QFileInfo(engine::folderfiles::resolve(path)).isFile())
            return false;
    }
    return true;
}

bool canWriteIn(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, so an existing
    // file is not opened. Creating a file tests the real outcome rather than reading permission
    // flags.
    QTemporaryFile probe(folder + QLatin1String("/test_XXXXXX.txt"));
    return probe.open(); // removed when it goes out of scope
}

QStringList defaultBackupRoots()
{
    QStringList roots;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        roots << documents;
    // Always added, so the list has an entry even when the system names no documents folder.
    roots << QDir::homePath();
    return roots;
}

QString chooseDefaultBackupFolder(const QStringList &roots)
{
    for (const QString &root : roots) {
        const QString folder = withoutTrailingSeparator(root) + QLatin1String("/Salvari_Date");
        // Tested on the full path before anything is created, so a refused root leaves no folder
        // behind.
        if (hasQuote(folder))
            continue;
        // This may create the folder as a side effect, so the call is more than a query.
        if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
            return folder;
    }
    return QString();
}

QString newModelsText(const QString &names)
{
    return QStringLiteral("\rProgramul are modele noi pentru: ") + names +
           QStringLiteral(".\rModelele dumneavoastra au fost pastrate.\r\"Initializare model\" "
                          "instaleaza modelul nou si pastreaza alaturi modelul vechi, cu sufixul "
                          ".vechi.");
}

} // namespace admin
