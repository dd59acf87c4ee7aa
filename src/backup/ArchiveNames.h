#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The one rule for the names an archive may hold, applied by the writer to what it saves and
// by the reader to what it unpacks, so that a save never holds what a restore refuses.
namespace backup {

// The most entries an archive holds: a restore holds every file of the folder and of the
// archive open at once, and a database folder holds a few dozen.
inline constexpr int kMaxEntries = 1000;

// The longest name, in bytes on disk, that the usual file systems can create.
inline constexpr int kMaxNameBytes = 255;

// What keeps a file name out of an archive, worded to follow "numele lui " ("contine ':'");
// empty when it may go in. A name may go in when it is a bare file name (no "/", "\" or ":",
// not "." or ".."), holds no control character, has only letters of code page 1250 (s and t
// with comma below come back with a cedilla, as every text the program stores) and takes at
// most kMaxNameBytes on disk.
QString nameProblem(const QString &name);

// Takes out of paths, keeping the order of the rest, every file whose name breaks the rule
// or equals an earlier one but for letter case (the program finds its files without regard
// to case, so a restore could keep only one of them). One message per file taken out:
// "Fisierul NAME nu a fost salvat: numele lui ...".
QStringList leaveOutUnstorable(QStringList &paths);

// The names of one archive as the reader meets them, so that two differing only in letter
// case make it damaged rather than one silently replacing the other.
class ArchiveNameSet
{
public:
    // Empty when name may join the others; else the message naming it and the earlier one.
    QString add(const QString &name);

private:
    QHash<QString, QString> m_byFolded;
};

} // namespace backup
