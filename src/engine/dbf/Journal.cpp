#include "engine/dbf/Journal.h"

#include "engine/dbf/DbfHeader.h"
#include "files/Bookkeeping.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace engine {

using files::File;

namespace {

constexpr char kMagic[] = "VMJOURN1";
constexpr int kMagicLength = 8;
const QString kJournalSuffix = QStringLiteral("-journal");
const QString kSetSuffix = QStringLiteral(".journal-set");
// Written over the magic: the opening block no longer checks, so the journal holds nothing.
const QByteArray kCleared(kMagicLength, '\0');

void putInt(QByteArray &out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

quint64 getInt(const QByteArray &in, qsizetype at, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(in[at + i]);
    return v;
}

constexpr quint64 kOffsetBasis = 14695981039346656037ull;
constexpr quint64 kPrime = 1099511628211ull;

// Seeded with the journal's salt, so that bytes of an earlier file that happen to lie where
// a frame should be (after a power loss) do not pass for one.
quint64 checksum(quint64 salt, QByteArrayView bytes)
{
    quint64 h = kOffsetBasis ^ salt;
    for (const char c : bytes)
        h = (h ^ quint8(c)) * kPrime;
    return h;
}

void putAt(char *to, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to[i] = char((v >> (8 * i)) & 0xFF);
}

// Writes each frame's checksum after its first body bytes. Each checksum is a chain of
// multiplies, one per byte: four frames at a time keep four chains in flight instead of
// waiting on one.
void sealFrames(quint64 salt, char *frames, qsizetype count, qsizetype body)
{
    const qsizetype stride = body + 8;
    qsizetype f = 0;
    for (; f + 4 <= count; f += 4) {
        char *const p = frames + f * stride;
        const auto *a = reinterpret_cast<const quint8 *>(p);
        const auto *b = a + stride;
        const auto *c = b + stride;
        const auto *d = c + stride;
        quint64 ha = kOffsetBasis ^ salt, hb = ha, hc = ha, hd = ha;
        for (qsizetype i = 0; i < body; ++i) {
            ha = (ha ^ a[i]) * kPrime;
            hb = (hb ^ b[i]) * kPrime;
            hc = (hc ^ c[i]) * kPrime;
            hd = (hd ^ d[i]) * kPrime;
        }
        putAt(p + body, ha, 8);
        putAt(p + stride + body, hb, 8);
        putAt(p + 2 * stride + body, hc, 8);
        putAt(p + 3 * stride + body, hd, 8);
    }
    for (; f < count; ++f) {
        char *const p = frames + f * stride;
        putAt(p + body, checksum(salt, QByteArrayView(p, body)), 8);
    }
}

struct Contents
{
    bool valid = false; // the opening block checks: the table may have been changed
    QString setName;
    QByteArray head;
    int recordLength = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qsizetype frameStart = 0;
    std::vector<std::pair<quint32, QByteArray>> frames;
};

// The magic, the salt, a set name no longer than a file name may be, the head, the record
// length, the identity and the checksum.
constexpr qsizetype kMaxNameLength = 255;
constexpr qsizetype kMaxOpening =
    kMagicLength + 8 + 4 + kMaxNameLength + DbfHeader::kFixedLength + 4 + 16 + 8;

// The opening block and the frames that follow it as far as bytes go.
Contents parse(const QByteArray &bytes)
{
    Contents c;
    qsizetype at = kMagicLength + 8;
    if (bytes.size() < at + 4 || !bytes.startsWith(kMagic))
        return c;
    const quint64 salt = getInt(bytes, kMagicLength, 8);
    const qsizetype nameLength = qsizetype(getInt(bytes, at, 4));
    at += 4;
    const qsizetype opening = at + nameLength + DbfHeader::kFixedLength + 4 + 16;
    if (nameLength > kMaxNameLength || bytes.size() < opening + 8 ||
        getInt(bytes, opening, 8) != checksum(salt, QByteArrayView(bytes).first(opening)))
        return c;
    c.setName = QString::fromUtf8(bytes.mid(at, nameLength));
    at += nameLength;
    c.head = bytes.mid(at, DbfHeader::kFixedLength);
    at += DbfHeader::kFixedLength;
    c.recordLength = int(getInt(bytes, at, 4));
    c.device = getInt(bytes, at + 4, 8);
    c.inode = getInt(bytes, at + 12, 8);
    at = c.frameStart = opening + 8;
    c.valid = c.recordLength > 0;
    const qsizetype frame = 4 + qsizetype(c.recordLength);
    while (c.valid && bytes.size() >= at + frame + 8) {
        if (getInt(bytes, at + frame, 8) != checksum(salt, QByteArrayView(bytes).sliced(at, frame)))
            break;
        c.frames.emplace_back(quint32(getInt(bytes, at, 4)), bytes.mid(at + 4, c.recordLength));
        at += frame + 8;
    }
    return c;
}

qint64 headerLengthOf(QByteArrayView head)
{
    return qint64(getInt(head.toByteArray(), 8, 2));
}

qint64 recordLengthOf(QByteArrayView head)
{
    return qint64(getInt(head.toByteArray(), 10, 2));
}

qint64 countOf(QByteArrayView head)
{
    return qint64(getInt(head.toByteArray(), 4, 4));
}

bool isSetMarkerName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^vemora-[0-9a-f]{16}\\.journal-set$"));
    return pattern.match(name).hasMatch();
}

// Why the journal cannot be applied to the table whose first bytes are now, empty when it
// can: everything it would write must lie inside the table as it is and keep its shape.
QString refusal(const Contents &c, QByteArrayView now, qint64 tableSize)
{
    if (now.size() < DbfHeader::kFixedLength)
        return QStringLiteral("the table has no header");
    // Only the date, the count and the generation change with our writes.
    const auto shape = [](QByteArrayView h) {
        return h.first(1).toByteArray() + h.sliced(8, 8).toByteArray() +
               h.sliced(20, DbfHeader::kFixedLength - 20).toByteArray();
    };
    if (shape(c.head) != shape(now) || c.recordLength != recordLengthOf(now))
        return QStringLiteral("its header is not of the table's shape");
    const qint64 held = (tableSize - headerLengthOf(now)) / c.recordLength;
    const qint64 count = countOf(c.head);
    if (count > held)
        return QStringLiteral("it counts %1 records, the table holds %2").arg(count).arg(held);
    for (const auto &frame : c.frames) {
        if (frame.first >= count)
            return QStringLiteral("it holds record %1 of a table of %2")
                .arg(frame.first)
                .arg(count);
    }
    return {};
}

QString siblingPath(const QString &path, const QString &name)
{
    return QDir(files::folderOf(path)).filePath(name);
}

// A marker is a regular file of its own name; a link there is no marker.
bool isMarker(const QString &path)
{
    struct stat st;
    return ::lstat(files::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool namesFile(const QString &path, const struct stat &held)
{
    struct stat named;
    return ::lstat(files::encodeName(path).constData(), &named) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Whether any journal in folder still belongs to the set.
bool setInUse(const QString &folder, const QString &setName)
{
    QDir dir(folder);
    for (const QString &name :
         dir.entryList({QLatin1Char('*') + kJournalSuffix}, QDir::Files | QDir::Hidden)) {
        const File f = files::openBookkeeping(dir.filePath(name), O_RDONLY);
        if (f.isOpen() && parse(f.readAt(0, kMaxOpening)).setName == setName)
            return true;
    }
    return false;
}

void clearFile(const File &journal, bool durable)
{
    journal.writeAt(0, kCleared);
    if (durable)
        journal.syncData();
}

// Done with a journal that holds nothing more: cleared, or removed by a user who may not
// write it (another's, in a shared folder) but holds its table.
void dismiss(File &journal, bool writable)
{
    if (writable) {
        clearFile(journal, true);
    } else if (namesFile(journal.path(), journal.status())) {
        files::removeFile(journal.path());
    }
    journal.close();
}

bool openForWriting(const File &f)
{
    return (::fcntl(f.fd(), F_GETFL) & O_ACCMODE) == O_RDWR;
}

void restore(const File &table, const Contents &c)
{
    if (!c.valid)
        return; // the table was not touched before the journal was whole
    table.writeAt(0, c.head);
    const qint64 headerLength = headerLengthOf(c.head);
    const qint64 count = countOf(c.head);
    for (const auto &[record, bytes] : c.frames)
        table.writeAt(headerLength + qint64(record) * c.recordLength, bytes);
    // Records appended since lie past the count again; the end mark hides them from readers
    // that go by it.
    table.writeAt(headerLength + count * c.recordLength, QByteArray(1, 0x1A));
    table.sync();
}

// The journal at path, checked and open for writing where its user may: nullopt when there
// is none, or when what is there was set aside.
std::optional<std::pair<File, bool>> openChecked(const QString &path, const struct stat &table)
{
    bool writable = true;
    File journal = files::openBookkeeping(path, O_RDWR);
    if (!journal.isOpen() && errno == EACCES) {
        writable = false;
        journal = files::openBookkeeping(path, O_RDONLY);
    }
    if (!journal.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        if (errno != ELOOP && errno != EACCES)
            files::fail(QStringLiteral("Cannot open the journal"), path);
        files::setAside(path, QStringLiteral("it is not a file this program wrote"));
        return std::nullopt;
    }
    if (!files::writtenOnlyByWritersOf(journal.status(), table)) {
        files::setAside(path,
                        QStringLiteral("it was written by a user who may not change the table"));
        return std::nullopt;
    }
    return std::make_pair(std::move(journal), writable);
}

} // namespace

QString Journal::pathFor(const QString &table)
{
    return table + kJournalSuffix;
}

bool Journal::pending(const QString &table)
{
    const File f = files::openBookkeeping(pathFor(table), O_RDONLY);
    // Anything else under the name is for recovery to look at and set aside.
    if (!f.isOpen())
        return errno != ENOENT;
    return f.readAt(0, kMagicLength) == QByteArray(kMagic, kMagicLength);
}

bool Journal::isJournalName(const QString &fileName)
{
    return fileName.endsWith(kJournalSuffix, Qt::CaseInsensitive);
}

bool Journal::isSetName(const QString &fileName)
{
    return fileName.endsWith(kSetSuffix, Qt::CaseInsensitive);
}

File Journal::createSet(const QString &folder)
{
    for (;;) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("vemora-%1")
                .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')) +
            kSetSuffix);
        File f = File::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            files::newFileMode(path, files::Permissions::FolderDefault));
        if (!f.isOpen()) {
            if (errno == EEXIST)
                continue;
            files::fail(QStringLiteral("Cannot create the journal set"), path);
        }
        f.lock(true);
        return f;
    }
}

void Journal::removeStaleSets(const QString &folder)
{
    QDir dir(folder);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &name :
         dir.entryList({QLatin1Char('*') + kSetSuffix}, QDir::Files | QDir::Hidden)) {
        try {
            File f = files::openBookkeeping(dir.filePath(name), O_RDWR);
            if (!f.isOpen() || f.status().st_mtime > now - 60 || !f.tryLock(true) ||
                setInUse(folder, name))
                continue;
            files::removeFile(f.path());
        } catch (const files::FileError &) {
            // tidying only
        }
    }
}

void Journal::removeSet(const QString &setPath)
{
    files::removeFile(setPath); // flushes the folder
}

namespace {

// The journal's file for a new change of table: the one there when it is this user's to
// write and trusted, else a new one. What was there holds nothing (the table's lock brought
// recovery first); one that is no journal of ours, or that users who may not write the table
// may write, is set aside; another user's that this one may not write is replaced.
File openForChange(const QString &path, const struct stat &table, bool &created)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        File f = files::openBookkeeping(path, O_RDWR);
        if (f.isOpen() && files::writtenOnlyByWritersOf(f.status(), table)) {
            created = false;
            return f;
        }
        struct stat found;
        if (f.isOpen() || errno == ELOOP) {
            files::setAside(path, QStringLiteral("it is no journal this program may trust"));
        } else if (errno == EACCES && ::lstat(files::encodeName(path).constData(), &found) == 0 &&
                   files::writtenOnlyByWritersOf(found, table)) {
            files::removeFile(path);
        } else if (errno == EACCES) {
            files::setAside(path, QStringLiteral("it is no journal this program may trust"));
        } else if (errno != ENOENT) {
            break;
        }
        // Never wider open than the table, so that the journal stays trusted for it.
        const mode_t mode = files::newFileMode(path, files::Permissions::FolderDefault) &
                            (table.st_mode | S_IRUSR | S_IWUSR) & 0666;
        f = File::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (f.isOpen()) {
            // The folder's group may not be the table's.
            const struct stat made = f.status();
            if (!files::writtenOnlyByWritersOf(made, table))
                f.setMode(made.st_mode & 0666 & ~mode_t(S_IWGRP | S_IWOTH));
            created = true;
            return f;
        }
        if (errno != EEXIST)
            break;
    }
    files::fail(QStringLiteral("Cannot create the journal"), path);
}

} // namespace

Journal::Journal(const QString &table, const QByteArray &head, int recordLength,
                 const QString &setPath, bool setNameUnflushed)
    : m_path(pathFor(table)), m_salt(QRandomGenerator::system()->generate64()),
      m_recordLength(recordLength)
{
    // The table's identity: its writer holds the lock on the file the name leads to.
    struct stat st = {};
    if (files::hooks().stat(files::encodeName(table).constData(), &st) != 0)
        files::fail(QStringLiteral("Cannot read the state of table"), table);
    bool created = false;
    m_file = openForChange(m_path, st, created);
    m_folderUnflushed = created || setNameUnflushed;
    QByteArray block(kMagic, kMagicLength);
    putInt(block, m_salt, 8);
    const QByteArray setName =
        setPath.isEmpty() ? QByteArray() : setPath.mid(setPath.lastIndexOf(u'/') + 1).toUtf8();
    putInt(block, quint64(setName.size()), 4);
    block.append(setName);
    block.append(head.first(DbfHeader::kFixedLength));
    putInt(block, quint64(recordLength), 4);
    putInt(block, quint64(st.st_dev), 8);
    putInt(block, quint64(st.st_ino), 8);
    putInt(block, checksum(m_salt, block), 8);
    m_file.writeAt(0, block);
    m_end = block.size();
}

void Journal::save(const std::vector<std::pair<int, QByteArrayView>> &originals)
{
    const qsizetype body = 4 + m_recordLength;
    QByteArray frames(qsizetype(originals.size()) * (body + 8), Qt::Uninitialized);
    char *to = frames.data();
    QSet<int> added;
    added.reserve(qsizetype(originals.size()));
    for (const auto &[record, bytes] : originals) {
        if (m_saved.contains(record) || added.contains(record))
            continue;
        Q_ASSERT(bytes.size() == m_recordLength);
        putAt(to, quint64(record), 4);
        std::memcpy(to + 4, bytes.data(), size_t(m_recordLength));
        to += body + 8;
        added.insert(record);
    }
    frames.truncate(to - frames.constData());
    if (frames.isEmpty() && m_flushed)
        return;
    sealFrames(m_salt, frames.data(), added.size(), body);
    m_file.writeAt(m_end, frames);
    m_file.syncData();
    // The names, before any change: a journal whose set marker is missing counts as
    // committed, and would leave a table half changed.
    if (m_folderUnflushed)
        files::syncFolder(files::folderOf(m_path));
    m_folderUnflushed = false;
    m_flushed = true;
    m_end += frames.size();
    m_saved.unite(added);
}

void Journal::clear(bool durable)
{
    clearFile(m_file, durable);
    m_file.close();
}

void Journal::rollBack(const File &table)
{
    restore(table, parse(m_file.readAll()));
    clear();
}

bool Journal::recover(const File &table)
{
    const QString path = pathFor(table.path());
    const struct stat tableState = table.status();
    auto checked = openChecked(path, tableState);
    if (!checked)
        return false;
    auto &[journal, writable] = *checked;
    Contents c = parse(journal.readAt(0, kMaxOpening));
    if (!c.valid) {
        // Torn while it was written, before its table was touched: nothing to put back.
        if (journal.readAt(0, kMagicLength) == QByteArray(kMagic, kMagicLength))
            dismiss(journal, writable);
        return false;
    }
    // The one name a journal carries: it is removed once the table is recovered.
    if (!c.setName.isEmpty() && !isSetMarkerName(c.setName)) {
        files::setAside(path, QStringLiteral("it names \"%1\", which is no marker of a "
                                             "transaction")
                                  .arg(c.setName));
        return false;
    }
    const QString setPath = c.setName.isEmpty() ? QString() : siblingPath(path, c.setName);
    // A journal of a file since replaced (a restore) holds nothing of this one.
    const bool same =
        quint64(tableState.st_dev) == c.device && quint64(tableState.st_ino) == c.inode;
    if (same) {
        const QByteArray now = table.readAt(0, DbfHeader::kFixedLength);
        QString refused = refusal(c, now, tableState.st_size);
        if (refused.isEmpty()) {
            // Frames only as far as the table's count: past them the file holds nothing of
            // this change (an earlier, longer one's leftovers).
            c = parse(journal.readAt(0, c.frameStart +
                                            countOf(c.head) * (4 + qint64(c.recordLength) + 8)));
            refused = refusal(c, now, tableState.st_size);
        }
        if (!refused.isEmpty()) {
            files::setAside(path, refused);
            return false;
        }
        if (setPath.isEmpty() || isMarker(setPath)) {
            if (!openForWriting(table))
                files::fail(QStringLiteral("Cannot repair the unfinished change of table"),
                            table.path());
            restore(table, c);
        }
    }
    dismiss(journal, writable);
    if (!setPath.isEmpty() && isMarker(setPath) && !setInUse(files::folderOf(path), c.setName))
        removeSet(setPath);
    return true;
}

} // namespace engine
