#include "engine/dbf/Journal.h"

#include "engine/dbf/DbfHeader.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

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
    std::vector<std::pair<int, QByteArray>> frames;
};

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
    if (nameLength > 4096 || bytes.size() < opening + 8 ||
        getInt(bytes, opening, 8) != checksum(salt, QByteArrayView(bytes).first(opening)))
        return c;
    c.setName = QString::fromUtf8(bytes.mid(at, nameLength));
    at += nameLength;
    c.head = bytes.mid(at, DbfHeader::kFixedLength);
    at += DbfHeader::kFixedLength;
    c.recordLength = int(getInt(bytes, at, 4));
    c.device = getInt(bytes, at + 4, 8);
    c.inode = getInt(bytes, at + 12, 8);
    at = opening + 8;
    c.valid = c.recordLength > 0;
    const qsizetype frame = 4 + qsizetype(c.recordLength);
    while (c.valid && bytes.size() >= at + frame + 8) {
        if (getInt(bytes, at + frame, 8) != checksum(salt, QByteArrayView(bytes).sliced(at, frame)))
            break;
        c.frames.emplace_back(int(getInt(bytes, at, 4)), bytes.mid(at + 4, c.recordLength));
        at += frame + 8;
    }
    return c;
}

QString siblingPath(const QString &path, const QString &name)
{
    return QDir(files::folderOf(path)).filePath(name);
}

bool exists(const QString &path)
{
    struct stat st;
    return files::hooks().stat(files::encodeName(path).constData(), &st) == 0;
}

// Whether any journal in folder still belongs to the set.
bool setInUse(const QString &folder, const QString &setName)
{
    QDir dir(folder);
    for (const QString &name :
         dir.entryList({QLatin1Char('*') + kJournalSuffix}, QDir::Files | QDir::Hidden)) {
        File f = File::openRegular(dir.filePath(name), O_RDONLY);
        if (f.isOpen() && parse(f.readAll()).setName == setName)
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

void restore(const File &table, const Contents &c)
{
    if (!c.valid)
        return; // the table was not touched before the journal was whole
    table.writeAt(0, c.head);
    const qint64 headerLength = qint64(getInt(c.head, 8, 2));
    const qint64 count = qint64(getInt(c.head, 4, 4));
    for (const auto &[record, bytes] : c.frames)
        table.writeAt(headerLength + qint64(record) * c.recordLength, bytes);
    // Records appended since lie past the count again; the end mark hides them from readers
    // that go by it.
    table.writeAt(headerLength + count * c.recordLength, QByteArray(1, 0x1A));
    table.sync();
}

} // namespace

QString Journal::pathFor(const QString &table)
{
    return table + kJournalSuffix;
}

bool Journal::pending(const QString &table)
{
    const File f = File::openRegular(pathFor(table), O_RDONLY);
    return f.isOpen() && f.readAt(0, kMagicLength) == QByteArray(kMagic, kMagicLength);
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
            QStringLiteral("vemora-%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                            QLatin1Char('0')) +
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
            File f = File::openRegular(dir.filePath(name), O_RDWR);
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

Journal::Journal(const QString &table, const QByteArray &head, int recordLength,
                 const QString &setPath, bool setNameUnflushed)
    : m_path(pathFor(table)), m_salt(QRandomGenerator::system()->generate64()),
      m_recordLength(recordLength)
{
    // A journal left by an earlier change holds none now: its writer cleared it, or the
    // table's lock brought recovery first.
    m_file = File::open(m_path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                        files::newFileMode(m_path, files::Permissions::FolderDefault));
    const bool created = m_file.isOpen();
    if (!created && errno == EEXIST)
        m_file = File::openRegular(m_path, O_RDWR);
    m_folderUnflushed = created || setNameUnflushed;
    if (!m_file.isOpen())
        files::fail(QStringLiteral("Cannot create the journal"), m_path);
    QByteArray block(kMagic, kMagicLength);
    putInt(block, m_salt, 8);
    const QByteArray setName = setPath.isEmpty() ? QByteArray()
                                                 : setPath.mid(setPath.lastIndexOf('/') + 1).toUtf8();
    putInt(block, quint64(setName.size()), 4);
    block.append(setName);
    block.append(head.first(DbfHeader::kFixedLength));
    putInt(block, quint64(recordLength), 4);
    // The table's identity: its writer holds the lock on the file the name leads to.
    struct stat st = {};
    if (files::hooks().stat(files::encodeName(table).constData(), &st) != 0)
        files::fail(QStringLiteral("Cannot read the state of table"), table);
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
    File journal = File::openRegular(path, O_RDWR);
    if (!journal.isOpen()) {
        if (errno == ENOENT)
            return false;
        files::fail(QStringLiteral("Cannot open the journal"), path);
    }
    const QByteArray bytes = journal.readAll();
    const Contents c = parse(bytes);
    if (!c.valid) {
        // Torn while it was written, before its table was touched: nothing to put back.
        if (bytes.startsWith(kMagic))
            clearFile(journal, false);
        return false;
    }
    const QString setPath = c.setName.isEmpty() ? QString() : siblingPath(path, c.setName);
    // A journal of a file since replaced (a restore) holds nothing of this one.
    const struct stat st = table.status();
    const bool same = quint64(st.st_dev) == c.device && quint64(st.st_ino) == c.inode;
    if (same && (setPath.isEmpty() || exists(setPath)))
        restore(table, c);
    clearFile(journal, true);
    journal.close();
    if (!setPath.isEmpty() && exists(setPath) && !setInUse(files::folderOf(path), c.setName))
        removeSet(setPath);
    return true;
}

} // namespace engine
