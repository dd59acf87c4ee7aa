#include "backup/FolderReplacement.h"

#include "backup/Archive.h"
#include "backup/FileLocks.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "files/Bookkeeping.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/Temporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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
    const mode_t mode =
        files::newFileMode(folder + QLatin1Char('/') + name, files::Permissions::FolderDefault);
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

const QString kStageName = QStringLiteral(".vemora-replace");
const QString kStage = QLatin1Char('/') + kStageName;
// Its small files hold a mode, a path and the names of an archive's entries.
constexpr qint64 kMaxStageFile = 1024 * 1024;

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

// Why a stage found in the folder is not carried out: it is no replacement of ours, or it
// would reach past the folder.
struct Refused
{
    QString reason;
};

std::optional<struct stat> entryState(const QString &path)
{
    struct stat st;
    if (::lstat(files::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

bool isRegularEntry(const QString &path)
{
    const auto st = entryState(path);
    return st && S_ISREG(st->st_mode);
}

// A bare name of a file a replacement may bring into a folder: no path, nothing of the
// program's own bookkeeping.
bool isBringableName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar::Null) && !isScratch(name) &&
           !name.startsWith(kStageName);
}

// The stage folder of one replacement: new/ the incoming files, old/ second names of the
// folder's files as they were, "previous" where those go at the end, and "journal" (the
// mode and the incoming names), whose presence means the switch has begun. Held with a
// lock on the folder itself while a program works in it.
class Stage
{
public:
    explicit Stage(const QString &folder) : m_folder(folder), m_path(folder + kStage) {}
    ~Stage() { release(); }
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    // Anything under the stage's name, a link or a file included.
    bool exists() const { return entryState(m_path).has_value(); }
    // False when another program holds it, or it is no folder.
    bool hold()
    {
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString incoming() const { return m_path + QStringLiteral("/new"); }
    QString kept() const { return m_path + QStringLiteral("/old"); }
    QString journal() const { return m_path + QStringLiteral("/journal"); }
    QString previousFile() const { return m_path + QStringLiteral("/previous"); }
    const QString &folder() const { return m_folder; }
    const QString &path() const { return m_path; }

    void writeJournal(bool exact, const QStringList &names) const
    {
        const QStringList lines =
            QStringList(QString::fromLatin1(exact ? "exact" : "merge")) + names;
        files::replaceFile(journal(), lines.join(QLatin1Char('\n')).toUtf8());
        files::syncFolder(m_path);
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

// What a stage left by a killed replacement asks for, once checked against its folder.
struct Plan
{
    bool switchBegun = false;
    bool exact = false;
    QStringList names;
    QString previous;        // empty: none, or one refused
    QString previousRefused; // why the recorded one is not used
};

// A small file of the stage; nullopt when there is none.
std::optional<QByteArray> readStageFile(const QString &path, const struct stat &folder)
{
    const files::File f = files::openBookkeeping(path, O_RDONLY);
    if (!f.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw Refused{QStringLiteral("%1 is not a regular file").arg(path)};
    }
    const struct stat st = f.status();
    if (!files::writtenOnlyByWritersOf(st, folder))
        throw Refused{
            QStringLiteral("%1 was written by a user who may not change the folder").arg(path)};
    if (st.st_size > kMaxStageFile)
        throw Refused{QStringLiteral("%1 is too long").arg(path)};
    return f.readAll();
}

// Checks everything the stage would have done to the folder before any of it is done: its
// parts are real folders and files, its names bare names of files it brings or the folder
// holds, and the previous files go only to the folder's own DataBAK beside it (or the one
// this caller keeps them in).
Plan checkStage(const Stage &stage, const QString &ownPrevious)
{
    const auto folder = entryState(stage.folder());
    const auto self = entryState(stage.path());
    if (!folder || !self || !S_ISDIR(self->st_mode))
        throw Refused{QStringLiteral("it is not a folder")};
    if (!files::writtenOnlyByWritersOf(*self, *folder))
        throw Refused{QStringLiteral("it was made by a user who may not change the folder")};
    for (const QString &part : {stage.incoming(), stage.kept()}) {
        const auto st = entryState(part);
        if (st && !S_ISDIR(st->st_mode))
            throw Refused{QStringLiteral("%1 is not a folder").arg(part)};
    }
    Plan plan;
    const QString previous =
        QString::fromUtf8(readStageFile(stage.previousFile(), *folder).value_or(QByteArray()));
    const QStringList accepted = {
        QDir::cleanPath(QFileInfo(stage.folder()).absolutePath() + QStringLiteral("/DataBAK")),
        ownPrevious.isEmpty() ? QString() : QDir::cleanPath(ownPrevious)};
    if (previous.isEmpty() || accepted.contains(previous))
        plan.previous = previous;
    else
        plan.previousRefused =
            QStringLiteral("it would keep the folder's previous files in %1").arg(previous);
    const auto journal = readStageFile(stage.journal(), *folder);
    if (!journal)
        return plan;
    plan.switchBegun = true;
    QStringList lines = QString::fromUtf8(*journal).split(QLatin1Char('\n'));
    const QString mode = lines.takeFirst();
    if (mode != QLatin1String("exact") && mode != QLatin1String("merge"))
        throw Refused{QStringLiteral("its journal is of no known form")};
    plan.exact = mode == QLatin1String("exact");
    if (plan.exact && lines.isEmpty())
        throw Refused{QStringLiteral("it would empty the folder")};
    QSet<QString> seen;
    for (const QString &name : std::as_const(lines)) {
        if (!isBringableName(name))
            throw Refused{
                QStringLiteral("it names \"%1\", which is no file of the folder").arg(name)};
        if (seen.contains(name.toLower()))
            throw Refused{QStringLiteral("it names \"%1\" twice").arg(name)};
        seen.insert(name.toLower());
        const auto brought = entryState(stage.incoming() + QLatin1Char('/') + name);
        if (brought ? !S_ISREG(brought->st_mode)
                    : !isRegularEntry(stage.folder() + QLatin1Char('/') + name))
            throw Refused{QStringLiteral("it names \"%1\", which it neither brings as a file nor "
                                         "finds in the folder")
                              .arg(name)};
    }
    plan.names = lines;
    return plan;
}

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
        if (isRegularEntry(incoming))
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
    FinishInterruptedReplacement(r.folder, r.previous);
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

Interrupted FinishInterruptedReplacement(const QString &folder, const QString &ownPrevious)
{
    Stage stage(folder);
    if (!stage.exists())
        return Interrupted::None;
    if (!stage.hold() && errno != ELOOP && errno != ENOTDIR)
        return Interrupted::None; // another program is at it
    Plan plan;
    try {
        plan = checkStage(stage, ownPrevious);
    } catch (const Refused &refused) {
        stage.release();
        files::setAside(stage.path(), refused.reason);
        return Interrupted::None;
    }
    if (plan.switchBegun) {
        const auto locks = lockAll(stage, {});
        finish(stage, plan.exact, plan.names, plan.previous);
    }
    if (!plan.previousRefused.isEmpty()) {
        // The folder's previous files stay where they are, in the stage set aside.
        stage.release();
        files::setAside(stage.path(), plan.previousRefused);
        return plan.switchBegun ? Interrupted::Completed : Interrupted::None;
    }
    if (plan.switchBegun) {
        DelDir(stage.path());
        return Interrupted::Completed;
    }
    stage.discard(plan.previous);
    return Interrupted::Undone;
}

} // namespace backup
