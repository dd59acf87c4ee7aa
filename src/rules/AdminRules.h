#pragma once

#include <QString>
#include <QStringList>

// The checks of the administration window, free of any window.
namespace admin {

// The county list of the installation; the stored value is the position, from 0.
const QStringList &counties();

// The templates of the database folder that the window opens or puts back.
struct TemplateEntry
{
    const char *title;     // menu entry
    const char *editName;  // objectName of its "Aranjare model" entry
    const char *resetName; // objectName of its "Initializare model" entry
    const char *fileName;  // in the database folder
};
const QList<TemplateEntry> &templates();

// Position stored in "JUDET" (fixed-point) to the list entry it selects: the whole part of
// the number, -1 (no entry) when it lies outside the list.
int countyIndex(qint64 storedFixed);

// A folder as the folder dialog gives it, without a trailing separator.
QString withoutTrailingSeparator(const QString &folder);

// A path holding a double quote would end the quoted table name early and change what a
// statement does, so no such folder is accepted as a database or backup folder.
bool hasQuote(const QString &path);

// The same folder, with letter case ignored, or through links.
bool sameFolder(const QString &a, const QString &b);

// Every data table (Unitati, Salariati, CIM, Acte, Log) has its file in folder, the file
// name matched without regard to letter case.
bool holdsDataTables(const QString &folder);

// True when a file can be created in folder. The probe is a fresh file of its own name,
// removed again, so a file the user keeps there is never touched.
bool canWriteIn(const QString &folder);

// Where automatic backups go when none was ever chosen: the user's documents folder, then
// the home folder, each followed by "/Salvari_Date".
QStringList defaultBackupRoots();

// The first root whose "Salvari_Date" folder exists or can be created (with its parents);
// empty when none can.
QString chooseDefaultBackupFolder(const QStringList &roots);

// Keys of section "CONST" by which a start tells the administration window, once, of the
// templates the user edited while the program now carries newer ones: the names still to
// tell, and those told already.
inline constexpr char kNewModels[] = "MODELENOI";
inline constexpr char kToldModels[] = "MODELEVAZUT";

// What the clerk is told of them.
QString newModelsText(const QString &names);

} // namespace admin
