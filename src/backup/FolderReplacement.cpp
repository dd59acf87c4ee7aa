#include "backup/FolderReplacement.h"

#include "backup/Archive.h"
#include "backup/FileLocks.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {
namespace {

// The names of the folder's regular files that are not the program's temporary ones, sorted.
QStringList dataFiles(const QString &folder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !entry.isSymLink() && !isScratch(entry.fileName()))
            names.append(entry.fileName());
    }
    return names;
}

// rename(2) through the file layer's hooks; false with errno set when the system refuses.
bool tryRename(const QString &from, const QString &to)
{
    return files::hooks().rename(files::encodeName(from).constData(),
                                 files::encodeName(to).constData()) == 0;
}

bool tryLink(const QString &from, const QString &to)
{
    return files::hooks().link(files::encodeName(from).constData(),
                               files::encodeName(to).constData()) == 0;
}

dev_t deviceOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}

// The permissions a restored file gets: those of the file it replaces, else what a new file
// of the folder gets (a shared network folder keeps what its owner arranged).
mode_t modeFor(const QString &folder, const QString &name)
{
    for (const QString &other : dataFiles(folder)) {
        struct stat st;
        if (other.compare(name, Qt::CaseInsensitive) == 0 &&
            ::stat(files::encodeName(folder + QLatin1Char('/') + other).constData(), &st) == 0)
            return st.st_mode & 07777;
    }
    const mode_t mode = files::newFileMode(folder + QLatin1Char('/') + name,
                                           files::Permissions::FolderDefault);
    if (mode == 0600)
        return mode;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

void copyFolder(const QString &from, const QString &to, const QStringList &names)
{
    files::makePrivateFolder(to);
    for (const QString &name : names)
        files::copyFile(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    files::syncFolder(to);
}

const QString kStage = QStringLiteral("/.vemora-replace");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString previousPart(const QString &previous)
{
    const QFileInfo info(previous);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

QStringList prefixed(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

// The stage folder of one replacement: new/ the incoming files, old/ second names of the
// folder's files as they were, "previous" where those go at the end, and "journal" (the
// mode and the incoming names), whose presence means the switch has begun. Held with a
// lock on the folder itself while a program works in it.
class Stage
{
public:
    explicit Stage(const QString &folder) : m_folder(folder), m_path(folder + kStage) {}
    ~Stage()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    bool exists() const { return QFileInfo(m_path).isDir(); }
    // False when another program holds it.
    bool hold()
    {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }

    QString incoming() const { return m_path + QStringLiteral("/new"); }
    QString kept() const { return m_path + QStringLiteral("/old"); }
    QString journal() const { return m_path + QStringLiteral("/journal"); }
    QString previousFile() const { return m_path + QStringLiteral("/previous"); }
    const QString &folder() const { return m_folder; }
    const QString &path() const { return m_path; }

    QString previous() const { return QString::fromUtf8(readBytes(previousFile())); }

    void writeJournal(bool exact, const QStringList &names) const
    {
        const QStringList lines =
            QStringList(QString::fromLatin1(exact ? "exact" : "merge")) + names;
        files::replaceFile(journal(), lines.join(QLatin1Char('\n')).toUtf8());
        files::syncFolder(m_path);
    }

    // The journal's mode and names; nullopt before the switch began.
    std::optional<std::pair<bool, QStringList>> readJournal() const
    {
        if (!QFileInfo::exists(journal()))
            return std::nullopt;
        QStringList lines = QString::fromUtf8(readBytes(journal())).split(QLatin1Char('\n'));
        const bool exact = lines.takeFirst() == QLatin1String("exact");
        return std::make_pair(exact, lines);
    }

    // Removes everything the replacement made; the folder's own files are not touched.
    void discard(const QString &previous) const
    {
        if (!previous.isEmpty())
            DelDir(previousPart(previous));
        DelDir(m_path);
    }

private:
    QString m_folder;
    QString m_path;
    int m_fd = -1;
};

// The folder's files and the staged new ones, all under their exclusive locks. A change a
// killed writer left half done is put back first: its journal would otherwise outlive the
// table it belongs to.
std::unique_ptr<ExclusiveLocks> lockAll(const Stage &stage, const core::Progress &progress)
{
    for (const QString &name : dataFiles(stage.folder())) {
        try {
            engine::TableStore::recoverUnfinished(stage.folder() + QLatin1Char('/') + name);
        } catch (const engine::EngineError &e) {
            throw ArchiveError(e.text());
        }
    }
    return std::make_unique<ExclusiveLocks>(
        prefixed(stage.folder(), dataFiles(stage.folder())) +
            prefixed(stage.incoming(), dataFiles(stage.incoming())),
        progress);
}

// Moves the incoming files into the folder. Runs again after a kill: a name already moved
// is left as it is.
void switchFiles(const Stage &stage, bool exact, const QStringList &names)
{
    const QString &folder = stage.folder();
    for (const QString &name : names) {
        const QString incoming = stage.incoming() + QLatin1Char('/') + name;
        if (QFileInfo::exists(incoming))
            files::renameFile(incoming, folder + QLatin1Char('/') + name);
        // The program finds tables without regard to case: an old "Unitati.DBF" beside a
        // new "UNITATI.DBF" would be the one it keeps reading.
        for (const QString &other : dataFiles(folder)) {
            if (other != name && other.compare(name, Qt::CaseInsensitive) == 0)
                files::removeFile(folder + QLatin1Char('/') + other);
        }
    }
    if (exact) {
        for (const QString &other : dataFiles(folder)) {
            if (!names.contains(other, Qt::CaseInsensitive))
                files::removeFile(folder + QLatin1Char('/') + other);
        }
    }
    files::syncFolder(folder);
}

// Makes previous the folder's files as they were: by a rename where both lie on one file
// system, else by a complete copy made beside it first.
void keepPrevious(const Stage &stage, const QString &previous)
{
    if (previous.isEmpty())
        return;
    const QString part = previousPart(previous);
    if (!QFileInfo::exists(part)) {
        if (!QFileInfo::exists(stage.kept()))
            return; // kept already
        DelDir(previous);
        if (tryRename(stage.kept(), previous))
            return;
        if (errno != EXDEV)
            files::renameFile(stage.kept(), previous); // throws with the reason
        copyFolder(stage.kept(), part, dataFiles(stage.kept()));
    }
    DelDir(previous);
    files::renameFile(part, previous);
}

// Gives the folder back the files it had, after a failed switch.
void putBack(const Stage &stage)
{
    const QStringList old = dataFiles(stage.kept());
    for (const QString &name : old)
        files::renameFile(stage.kept() + QLatin1Char('/') + name,
                      stage.folder() + QLatin1Char('/') + name);
    for (const QString &other : dataFiles(stage.folder())) {
        if (!old.contains(other))
            files::removeFile(stage.folder() + QLatin1Char('/') + other);
    }
    files::syncFolder(stage.folder());
    files::removeFile(stage.journal());
}

void finish(const Stage &stage, bool exact, const QStringList &names, const QString &previous)
{
    switchFiles(stage, exact, names);
    keepPrevious(stage, previous);
}

} // namespace

void ReplaceFolderFiles(const QStringList &incoming, const Replacement &r,
                        const core::Progress &progress)
{
    FinishInterruptedReplacement(r.folder);
    Stage stage(r.folder);
    if (stage.exists())
        throw ArchiveError(
            QStringLiteral("Another program is replacing the files of %1").arg(r.folder));
    files::makePrivateFolder(stage.path());
    if (!stage.hold()) {
        DelDir(stage.path());
        throw ArchiveError(QStringLiteral("Cannot hold the folder %1").arg(stage.path()));
    }
    QStringList names;
    for (const QString &file : incoming)
        names.append(QFileInfo(file).fileName());
    std::unique_ptr<ExclusiveLocks> locks;
    try {
        files::replaceFile(stage.previousFile(), r.previous.toUtf8());
        files::makePrivateFolder(stage.incoming());
        for (const QString &file : incoming) {
            const QString name = QFileInfo(file).fileName();
            const QString staged = stage.incoming() + QLatin1Char('/') + name;
            files::copyFile(file, staged);
            ::chmod(files::encodeName(staged).constData(), modeFor(r.folder, name));
            progress.doPump();
        }
        files::syncFolder(stage.incoming());
        locks = lockAll(stage, progress);
        // Second names, so that the old files outlive the switch until they are kept.
        const QStringList current = dataFiles(r.folder);
        files::makePrivateFolder(stage.kept());
        for (const QString &name : current) {
            const QString file = r.folder + QLatin1Char('/') + name;
            const QString kept = stage.kept() + QLatin1Char('/') + name;
            if (!tryLink(file, kept))
                files::copyFile(file, kept);
        }
        files::syncFolder(stage.kept());
        // Copied before the switch, so that a full disk there changes nothing.
        if (!r.previous.isEmpty() &&
            deviceOf(stage.kept()) != deviceOf(QFileInfo(r.previous).absolutePath()))
            copyFolder(stage.kept(), previousPart(r.previous), current);
        stage.writeJournal(r.exact, names);
    } catch (...) {
        locks.reset();
        stage.discard(r.previous);
        throw;
    }
    try {
        finish(stage, r.exact, names, r.previous);
    } catch (...) {
        try {
            putBack(stage);
            stage.discard(r.previous);
        } catch (...) {
            // The journal stays: the next program on this folder completes the replacement.
        }
        throw;
    }
    locks.reset();
    DelDir(stage.path());
}

Interrupted FinishInterruptedReplacement(const QString &folder)
{
    Stage stage(folder);
    if (!stage.exists() || !stage.hold())
        return Interrupted::None;
    const QString previous = stage.previous();
    const auto journal = stage.readJournal();
    if (!journal) {
        stage.discard(previous);
        return Interrupted::Undone;
    }
    const auto locks = lockAll(stage, {});
    finish(stage, journal->first, journal->second, previous);
    DelDir(stage.path());
    return Interrupted::Completed;
}

} // namespace backup
