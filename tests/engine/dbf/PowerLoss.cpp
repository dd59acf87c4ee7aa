#include "PowerLoss.h"

#include "files/Hooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace dbftest {
namespace {

constexpr off_t kSector = 512;

// The hooks have no room for a context: the one disk recording now.
PowerLoss *g_disk = nullptr;

// What the recording knows of open descriptors and of the files behind them. Files are told
// apart by a number of their own: the system hands a removed file's inode to the next one.
struct Tracking
{
    QHash<int, int> files;     // descriptor -> file
    QSet<int> folders;         // descriptors of the folder itself
    QHash<ino_t, int> byInode; // the file each inode holds now
    int next = 0;
};
Tracking g_track;

int fileOf(ino_t inode)
{
    const auto it = g_track.byInode.constFind(inode);
    return it != g_track.byInode.constEnd() ? *it : -1;
}

int newFile(ino_t inode)
{
    const int id = g_track.next++;
    g_track.byInode.insert(inode, id);
    return id;
}

ino_t inodeOf(const char *path)
{
    struct stat st;
    return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

PowerLoss::Event event(PowerLoss::Event::Kind kind, int file, QString name = {},
                       QString target = {})
{
    PowerLoss::Event e;
    e.kind = kind;
    e.file = file;
    e.name = std::move(name);
    e.target = std::move(target);
    return e;
}

int recordingOpen(const char *path, int flags, mode_t mode)
{
    const QString name = g_disk->nameIn(path);
    // Asked before the open, since afterwards a file just created looks like one that was there.
    const bool existed = !name.isEmpty() && inodeOf(path) != 0;
    const int fd = ::open(path, flags, mode);
    if (fd < 0 || name.isEmpty())
        return fd;
    if (name == QLatin1String(".")) {
        g_track.folders.insert(fd);
        return fd;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fd;
    int id = fileOf(st.st_ino);
    // An existing file with an unknown inode appeared without passing these hooks, and is entered
    // as created now.
    if (!existed || id < 0) {
        id = newFile(st.st_ino);
        g_disk->record(event(PowerLoss::Event::Create, id, name));
    }
    g_track.files.insert(fd, id);
    return fd;
}

int recordingClose(int fd)
{
    // Forgotten before the close, as the system may hand out the same number straight after.
    g_track.files.remove(fd);
    g_track.folders.remove(fd);
    return ::close(fd);
}

ssize_t recordingWrite(int fd, const void *buf, size_t size, off_t offset)
{
    const ssize_t n = ::pwrite(fd, buf, size, offset);
    const auto it = g_track.files.constFind(fd);
    if (n > 0 && it != g_track.files.constEnd()) {
        PowerLoss::Event e = event(PowerLoss::Event::Write, *it);
        e.offset = offset;
        // Only the n bytes really written are kept, copied because the caller's buffer may not
        // last.
        e.bytes = QByteArray(static_cast<const char *>(buf), n);
        g_disk->record(e);
    }
    return n;
}

int recordSync(int rc, int fd)
{
    // A failed flush promises nothing, so the writes before it stay unflushed in the replay.
    if (rc != 0)
        return rc;
    if (g_track.folders.contains(fd))
        g_disk->record(event(PowerLoss::Event::SyncFolder, -1));
    else if (g_track.files.contains(fd))
        g_disk->record(event(PowerLoss::Event::SyncFile, g_track.files.value(fd)));
    return rc;
}

int recordingSync(int fd)
{
    return recordSync(::fsync(fd), fd);
}

int recordingSyncData(int fd)
{
    return recordSync(::fdatasync(fd), fd);
}

int recordRename(int rc, const char *from, const char *to)
{
    if (rc == 0 && !g_disk->nameIn(from).isEmpty())
        g_disk->record(
            event(PowerLoss::Event::Rename, -1, g_disk->nameIn(from), g_disk->nameIn(to)));
    return rc;
}

int recordingRename(const char *from, const char *to)
{
    return recordRename(::rename(from, to), from, to);
}

int recordingRenameNoReplace(const char *from, const char *to)
{
    // The default hook does the real work; going through hooks() would call this function again.
    return recordRename(files::defaultHooks().renameNoReplace(from, to), from, to);
}

int recordingLink(const char *from, const char *to)
{
    const int rc = ::link(from, to);
    const int id = fileOf(inodeOf(from));
    if (rc == 0 && id >= 0 && !g_disk->nameIn(to).isEmpty()) {
        // A link is a second name for the same file number, so both names share one content.
        g_disk->record(event(PowerLoss::Event::Create, id, g_disk->nameIn(to)));
    }
    return rc;
}

int recordingUnlink(const char *path)
{
    const int rc = ::unlink(path);
    if (rc == 0 && !g_disk->nameIn(path).isEmpty())
        g_disk->record(event(PowerLoss::Event::Unlink, -1, g_disk->nameIn(path)));
    return rc;
}

void writeAt(QByteArray &content, off_t offset, QByteArrayView bytes)
{
    // A write past the end leaves zeros in the gap, as in a real file: 4 bytes at 20 in a content
    // of 10 give 24, with 10 to 19 zero.
    if (content.size() < offset + bytes.size())
        content.resize(offset + bytes.size(), '\0');
    content.replace(offset, bytes.size(), bytes.data(), bytes.size());
}

// A write the disk had not been told to keep: each sector of it made it or did not.
void writeSomeSectors(QByteArray &content, const PowerLoss::Event &w, QRandomGenerator &random)
{
    off_t at = w.offset;
    const off_t end = w.offset + w.bytes.size();
    while (at < end) {
        // Pieces end at sector borders: 600 bytes at 500 split into 500-511, 512-1023 and
        // 1024-1099, each with its own toss.
        const off_t next = std::min(end, (at / kSector + 1) * kSector);
        if (random.bounded(2))
            writeAt(content, at, QByteArrayView(w.bytes).sliced(at - w.offset, next - at));
        at = next;
    }
}

void changeName(QHash<QString, int> &names, const PowerLoss::Event &e)
{
    switch (e.kind) {
    case PowerLoss::Event::Create:
        names.insert(e.name, e.file);
        break;
    case PowerLoss::Event::Rename:
        // The source is missing when its creation was lost; the rename then does nothing.
        if (names.contains(e.name))
            names.insert(e.target, names.take(e.name));
        break;
    case PowerLoss::Event::Unlink:
        names.remove(e.name);
        break;
    default:
        break;
    }
}

void replaceContent(const QString &path, const QByteArray &bytes, bool inPlace)
{
    // Truncating keeps the inode; removing first makes a new file and leaves any other name of the
    // old one alone.
    if (!inPlace)
        QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

PowerLoss::PowerLoss(const QString &folder) : m_folder(QFileInfo(folder).absoluteFilePath())
{
    if (g_disk)
        throw std::logic_error("one power loss at a time");
    g_track = Tracking{};
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        const ino_t inode = inodeOf(QFile::encodeName(path).constData());
        const int id = newFile(inode);
        m_names.insert(name, id);
        m_content.insert(id, f.readAll());
        m_inodes.insert(id, inode);
    }
    // Set only once the whole folder is read: a throw above runs no destructor, and would
    // otherwise leave the hooks pointing at a dead object.
    g_disk = this;
    m_recording = true;
    files::Hooks &h = files::hooks();
    h.open = recordingOpen;
    h.close = recordingClose;
    h.pwrite = recordingWrite;
    h.fsync = recordingSync;
    h.fdatasync = recordingSyncData;
    h.rename = recordingRename;
    h.renameNoReplace = recordingRenameNoReplace;
    h.link = recordingLink;
    h.unlink = recordingUnlink;
}

PowerLoss::~PowerLoss()
{
    stop();
}

void PowerLoss::stop()
{
    if (!m_recording)
        return;
    // The hooks go back first, as the recording ones use g_disk without checking it. The events
    // stay, so the folder can still be rebuilt.
    files::hooks() = files::defaultHooks();
    g_disk = nullptr;
    m_recording = false;
}

QString PowerLoss::nameIn(const char *path) const
{
    // Paths are compared as absolute text. A file in a subfolder gives an empty name and is not
    // recorded.
    const QFileInfo info(QFile::decodeName(path));
    if (info.absoluteFilePath() == m_folder)
        return QStringLiteral(".");
    return info.absolutePath() == m_folder ? info.fileName() : QString();
}

void PowerLoss::leaveFolderAsAfter(int calls, QRandomGenerator &random) const
{
    QHash<QString, int> names = m_names;
    QHash<int, QByteArray> content = m_content;
    QList<const Event *> unflushedNames;
    QHash<int, QList<const Event *>> unflushedWrites;
    for (int i = 0; i < calls && i < m_events.size(); ++i) {
        const Event &e = m_events[i];
        switch (e.kind) {
        case Event::Write:
            unflushedWrites[e.file].append(&e);
            break;
        case Event::SyncFile:
            for (const Event *w : unflushedWrites.take(e.file))
                writeAt(content[e.file], w->offset, w->bytes);
            break;
        case Event::SyncFolder:
            for (const Event *n : unflushedNames)
                changeName(names, *n);
            unflushedNames.clear();
            break;
        default:
            unflushedNames.append(&e);
        }
    }
    for (auto it = unflushedWrites.cbegin(); it != unflushedWrites.cend(); ++it) {
        for (const Event *w : *it)
            writeSomeSectors(content[it.key()], *w, random);
    }
    for (const Event *n : unflushedNames) {
        if (random.bounded(2))
            changeName(names, *n);
    }

    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!names.contains(name))
            QFile::remove(dir.filePath(name));
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString path = dir.filePath(it.key());
        const auto inode = m_inodes.constFind(*it);
        const bool sameFile =
            inode != m_inodes.constEnd() && inodeOf(QFile::encodeName(path).constData()) == *inode;
        replaceContent(path, content.value(*it), sameFile);
    }
}

} // namespace dbftest
