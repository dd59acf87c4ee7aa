#include "engine/dbf/TableStore.h"

#include "engine/dbf/DbfTable.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/FileStamp.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/KeptExtremes.h"
#include "engine/dbf/KeptOrders.h"
#include "engine/dbf/TableImage.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/NewFile.h"
#include "files/Temporary.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <unistd.h>

namespace engine {

using files::File;

namespace {

constexpr int kMaxCached = 32;
constexpr int kReopenAttempts = 100;
constexpr char kEndOfFile = 0x1A;
// A writer keeps what it wrote for the picture it leaves behind up to this many bytes; past
// them (bulk loads) the next read takes the file.
constexpr qsizetype kMaxKeptWrites = 16 * 1024 * 1024;
constexpr qsizetype kMaxHeaderLength = 0xFFFF; // its length is a 16-bit field
// A scan reads and a pack writes this much at a time: few calls, and little memory.
constexpr qint64 kScanRunBytes = 1024 * 1024;

bool statPath(const QString &path, struct stat &st)
{
    return files::hooks().stat(files::encodeName(path).constData(), &st) == 0;
}

std::shared_ptr<const DbfTable> asDbf(const TablePtr &t)
{
    return std::static_pointer_cast<const DbfTable>(t);
}

// Temporary files of path that a killed pack or create left behind. Only the holder of the
// table's exclusive lock may call this: no other pack of the table can be running then.
void removeLeftovers(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QDir dir(files::folderOf(path));
    const QString pattern = QStringLiteral(".%1.*.tmp").arg(path.mid(slash + 1));
    for (const QString &name : dir.entryList({pattern}, QDir::Files | QDir::Hidden))
        files::removeFile(dir.filePath(name));
}

// File failures reach the engine's callers as EngineError, with the same text; so does a
// table too large for memory, which must never abort the program.
template <typename Call> auto asEngineError(const QString &path, Call &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const files::FileError &e) {
        throw EngineError(e.text(), e.failure());
    } catch (const std::bad_alloc &) {
        throw EngineError(QStringLiteral("Not enough memory for table %1").arg(path));
    }
}

// The table's bytes as far as its header says it holds records: a longer (or sparse) file
// is not read past them.
QByteArray readTable(const File &file)
{
    const QByteArray head = file.readAt(0, DbfHeader::kFixedLength);
    if (head.size() < DbfHeader::kFixedLength)
        return head;
    const auto le = [&](int at, int bytes) {
        qint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(head[at + i]);
        return v;
    };
    const qint64 held = le(8, 2) + le(4, 4) * le(10, 2) + 1; // header, records, end mark
    return readImage(file, std::min<qint64>(held, file.status().st_size));
}

} // namespace

struct TableStore::Impl
{
    struct Cached
    {
        FileStamp stamp;
        TablePtr table;
    };
    QHash<QString, Cached> cache;
    QHash<QString, TableWriter::Impl *> writers; // by resolved path
    // The kept orders found with the latest picture read of each file, until taken.
    struct Found
    {
        quint64 serial;
        KeptOrders kept;
    };
    std::map<QString, Found> found;

    struct Transaction
    {
        QString folder;
        QString set; // made with the first journal
        File setFile;
        bool setUnflushed = false; // until the first journal's save flushes the folder
        std::vector<std::unique_ptr<TableWriter::Impl>> writers;
    };
    std::optional<Transaction> transaction;

    QString transactionSet()
    {
        if (transaction->set.isEmpty()) {
            transaction->setFile = Journal::createSet(transaction->folder);
            transaction->set = transaction->setFile.path();
            transaction->setUnflushed = true;
        }
        return transaction->set;
    }

    void endTransaction(bool commit);

    // The cached picture of a file in the state st, when that state alone proves it current.
    TablePtr settled(const QString &path, const struct stat &st) const
    {
        const auto it = cache.constFind(path);
        return it != cache.constEnd() && it->stamp.proves(st) ? it->table : nullptr;
    }

    // The cached picture of a file held under a lock in state st, when it is still the
    // file's content.
    TablePtr confirmed(const File &file, const struct stat &st)
    {
        const auto it = cache.find(file.path());
        return it != cache.end() && it->stamp.holdsFor(file, st) ? it->table : nullptr;
    }

    // Keeps table as the content of path in the state st, known to be so at checkedAt,
    // when that can be trusted later (FileStamp).
    void keep(const QString &path, const struct stat &st, TablePtr table, qint64 checkedAt)
    {
        std::optional<FileStamp> stamp = FileStamp::of(st, asDbf(table)->headerBytes(), checkedAt);
        if (!stamp) {
            cache.remove(path);
            return;
        }
        if (cache.size() >= kMaxCached && !cache.contains(path))
            cache.erase(cache.begin());
        cache.insert(path, Cached{std::move(*stamp), std::move(table)});
    }

    // Reads the whole file held under a lock and keeps the picture when it can be trusted,
    // with the kept orders beside it when they hold for what the lock let it read.
    TablePtr load(const File &file, const struct stat &st)
    {
        const qint64 readAt = FileStamp::now(); // before the read: a change after it is later still
        const auto table = DbfTable::parse(file.path(), readTable(file));
        keep(file.path(), st, table, readAt);
        std::optional<KeptOrders> kept =
            KeptOrders::load(file.path(), st, table->header(), table->headerBytes(), readAt);
        if (kept)
            found.insert_or_assign(file.path(), Found{table->serial(), std::move(*kept)});
        else
            found.erase(file.path());
        return table;
    }
};

namespace {

bool isNamedBy(const File &f, const QString &path)
{
    const struct stat held = f.status();
    struct stat named;
    return statPath(path, named) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// A reader's shared lock cannot turn exclusive, and the recovery needs the file open for
// writing: it takes both for the recovery alone. A user who may only read the table still
// sets aside a journal that is not to be trusted, under a shared lock.
void recoverUnlocked(const QString &path)
{
    File f = File::openRegular(path, O_RDWR);
    const bool writable = f.isOpen();
    if (!writable && errno == EACCES)
        f = File::openRegular(path, O_RDONLY);
    if (!f.isOpen())
        files::fail(QStringLiteral("Cannot repair the unfinished change of table"), path);
    f.lock(writable);
    if (isNamedBy(f, path))
        Journal::recover(f);
    f.unlock();
}

// Opens the table named by path (letter case aside) and locks it. A pack renames a new file
// over the old one, so once the lock is held the name must still lead to the file locked;
// otherwise the file now under the name is opened and locked instead.
File openLocked(const TableStore &store, const QString &requested, bool exclusive,
                struct stat &held)
{
    for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
        const QString path = store.resolve(requested);
        File f = File::openRegular(path, exclusive ? O_RDWR : O_RDONLY);
        if (!f.isOpen()) {
            if (errno == ENOENT)
                throw EngineError(QStringLiteral("Table does not exist: %1").arg(requested),
                                  files::Failure::Missing);
            files::fail(QStringLiteral("Cannot open table"), path);
        }
        f.lock(exclusive);
        if (!isNamedBy(f, path))
            continue;
        // A journal beside a table locked here has no writer: it died mid-change.
        if (Journal::pending(path)) {
            if (!exclusive) {
                f.unlock();
                f.close();
                recoverUnlocked(path);
                continue;
            }
            Journal::recover(f);
        }
        held = f.status();
        return f;
    }
    throw EngineError(QStringLiteral("Table keeps being replaced: %1").arg(requested));
}

} // namespace

// The writer keeps what it writes next to the picture it started from, so that the picture
// it leaves behind (and its current()) need no read of the file.
struct TableWriter::Impl
{
    TableStore &store;
    File file;
    std::shared_ptr<const DbfTable> base; // the table when the lock was taken
    DbfHeader header;                     // its count follows the appends
    QByteArray headerBytes;               // the header as it is on disk now
    QByteArray fresh;                     // every record written since, one after another
    QHash<int, qsizetype> placed;         // the offset in fresh of each record written
    TablePtr snapshot;                    // dropped by every change
    bool changed = false;
    bool unflushed = false; // written since the last flush
    bool tracked = true;    // the file holds exactly base with the changes kept here
    bool replaced = false;  // a pack put a new file in the table's place
    bool failed = false;    // a write may have been cut short
    bool transactional = false;
    struct stat opened = {}; // the file's state when the lock was taken
    std::unique_ptr<Journal> journal{};
    // Asked once: the clock's date costs a look at the time zone each time.
    QDate today = QDate::currentDate();

    void write(qint64 offset, const QByteArray &bytes)
    {
        changed = true;
        unflushed = true;
        snapshot.reset();
        try {
            file.writeAt(offset, bytes);
        } catch (const files::FileError &e) {
            failed = true;
            untrack(); // part of it may be on disk
            throw EngineError(e.text(), e.failure());
        }
    }

    // Records counted when the lock was taken are journaled before their first change;
    // those appended since are not counted by the journal's header.
    void journalOriginals(const std::vector<int> &records)
    {
        std::vector<std::pair<int, QByteArrayView>> originals;
        for (const int r : records) {
            if (r < base->recordCount() && !(journal && journal->holds(r)))
                originals.emplace_back(r, base->record(r));
        }
        if (journal && originals.empty())
            return;
        asEngineError(file.path(), [&] {
            if (!journal) {
                const QString set = transactional ? store.d->transactionSet() : QString();
                journal = std::make_unique<Journal>(
                    file.path(), base->headerBytes().toByteArray(), int(header.recordLength), set,
                    transactional && store.d->transaction->setUnflushed);
            }
            journal->save(originals);
            if (transactional)
                store.d->transaction->setUnflushed = false;
        });
    }

    // A commit() followed by the writer's end flushes once.
    void sync()
    {
        if (unflushed)
            asEngineError(file.path(), [&] { file.sync(); });
        unflushed = false;
    }

    // Puts the table back as the journal has it; what this writer kept is no longer the file.
    void rollBack()
    {
        untrack();
        if (journal) {
            asEngineError(file.path(), [&] { journal->rollBack(file); });
            journal.reset();
        }
    }

    void commitAlone()
    {
        sync();
        if (journal) {
            asEngineError(file.path(), [&] { journal->clear(); });
            journal.reset();
        }
    }

    // Before the first change: a reader holding a picture of the file as it was sees the
    // generation move even if the change is cut short.
    void raiseGeneration()
    {
        if (changed)
            return;
        const QByteArray g = DbfHeader::generationBytes(
            DbfHeader::nextGeneration(DbfHeader::generation(headerBytes)));
        write(DbfHeader::kGenerationOffset, g);
        headerBytes.replace(DbfHeader::kGenerationOffset, g.size(), g);
    }

    // The date and count of the last change: a statement's records after the first leave them
    // as they are, and the header is not written again for each.
    void setStamp(int count)
    {
        const QByteArray stamp = DbfHeader::stamp(today, count);
        if (QByteArrayView(headerBytes).sliced(DbfHeader::kStampOffset, stamp.size()) == stamp)
            return;
        write(DbfHeader::kStampOffset, stamp);
        headerBytes.replace(DbfHeader::kStampOffset, stamp.size(), stamp);
    }

    void untrack()
    {
        tracked = false;
        fresh = QByteArray();
        placed.clear();
    }

    void place(int record, const QByteArray &bytes)
    {
        if (!tracked)
            return;
        if (fresh.size() + bytes.size() > kMaxKeptWrites) {
            untrack();
            return;
        }
        placed.insert(record, fresh.size());
        fresh.append(bytes);
    }

    QByteArray recordNow(int record) const
    {
        const auto it = placed.constFind(record);
        if (it != placed.constEnd())
            return fresh.mid(*it, header.recordLength);
        return base->record(record).toByteArray();
    }

    TablePtr current()
    {
        if (!snapshot) {
            if (!changed)
                snapshot = base;
            else if (tracked)
                snapshot =
                    DbfTable::changed(*base, headerBytes, int(header.recordCount), fresh, placed);
            else
                snapshot = DbfTable::parse(file.path(), readTable(file));
        }
        return snapshot;
    }

    // The extremes kept for the table as this writer found it, when they held for it.
    std::optional<KeptExtremes> extremesFound() const
    {
        std::optional<KeptExtremes> kept = KeptExtremes::load(file.path());
        if (kept && !kept->stamp.holdsFor(opened, base->headerBytes(), FileStamp::now()))
            kept.reset();
        return kept;
    }

    // Under the lock, once committed: the kept extremes brought up to what this writer wrote,
    // with the file's state after it. Those it cannot bring up to date are left to be worked
    // out from the file again, as is everything when what was written is not known here.
    void keepExtremes() noexcept
    {
        if (!changed || failed || !tracked || replaced)
            return;
        try {
            const std::optional<KeptExtremes> found = extremesFound();
            struct stat st;
            if (!found || files::hooks().fstat(file.fd(), &st) != 0)
                return;
            std::optional<FileStamp> now = FileStamp::of(st, headerBytes, FileStamp::now());
            if (!now)
                return;
            std::vector<std::pair<QByteArrayView, QByteArrayView>> changes;
            for (auto it = placed.constBegin(); it != placed.constEnd(); ++it) {
                const int r = it.key();
                changes.emplace_back(r < base->recordCount() ? base->record(r) : QByteArrayView(),
                                     QByteArrayView(fresh).sliced(*it, header.recordLength));
            }
            KeptExtremes next = found->afterChanges(header, changes);
            next.stamp = std::move(*now);
            KeptExtremes::keep(file.path(), next);
        } catch (...) {
            // out of memory: the next session works them out from the file
        }
    }

    // Leaves the store the picture of what this writer wrote, with the file's state after it
    // (taken under the lock), or nothing when that picture is not known for certain.
    void handOver() noexcept
    {
        auto &cache = store.d->cache;
        if (!changed)
            return;
        struct stat st;
        if (!tracked || replaced || files::hooks().fstat(file.fd(), &st) != 0) {
            cache.remove(file.path());
            return;
        }
        try {
            store.d->keep(file.path(), st, current(), FileStamp::now());
        } catch (...) {
            cache.remove(file.path()); // out of memory: the next read takes the file
        }
    }
};

TableWriter::TableWriter(TableStore &store, const QString &path)
    : m_exceptions(std::uncaught_exceptions())
{
    const QString resolved = store.resolve(path);
    if (store.d->transaction) {
        d = store.d->writers.value(resolved);
        if (!d)
            throw EngineError(QStringLiteral("Table is not part of the transaction: %1").arg(path));
        return;
    }
    if (store.d->writers.contains(resolved))
        throw EngineError(QStringLiteral("Table is already being changed: %1").arg(path),
                          files::Failure::Locked);
    m_own = open(store, path);
    d = m_own.get();
}

TableWriter::~TableWriter()
{
    if (!m_own)
        return;
    try {
        if (d->failed || std::uncaught_exceptions() > m_exceptions) {
            d->rollBack();
        } else {
            d->commitAlone();
            d->keepExtremes();
        }
    } catch (const EngineError &) {
        // the journal stays hot: the next reader or writer puts the table back
    }
    d->store.d->writers.remove(d->file.path());
    d->handOver();
    d->file.unlock();
}

void TableWriter::commit()
{
    if (m_own)
        d->commitAlone();
}

void TableWriter::willChange(const std::vector<int> &records)
{
    if (!records.empty())
        d->journalOriginals(records);
}

std::unique_ptr<TableWriter::Impl> TableWriter::open(TableStore &store, const QString &path)
{
    struct stat st;
    File file;
    TablePtr table;
    asEngineError(path, [&] {
        file = openLocked(store, path, true, st);
        table = store.d->confirmed(file, st);
        if (!table)
            table = store.d->load(file, st);
    });
    // Whatever writes to a folder tidies what killed programs left there (a minute apart at
    // most), the statement tool's runs included.
    files::removeStaleTemporaries(files::folderOf(file.path()));
    const auto dbf = asDbf(table);
    std::unique_ptr<TableWriter::Impl> d(new TableWriter::Impl{store,
                                                               std::move(file),
                                                               dbf,
                                                               dbf->header(),
                                                               dbf->headerBytes().toByteArray(),
                                                               {},
                                                               {},
                                                               table});
    d->opened = st;
    store.d->writers.insert(d->file.path(), d.get());
    return d;
}

TablePtr TableWriter::current() const
{
    return asEngineError(d->file.path(), [&] { return d->current(); });
}

namespace {

void checkLength(const DbfHeader &h, const QByteArray &bytes, const QString &path)
{
    if (bytes.size() != h.recordLength)
        throw EngineError(QStringLiteral("A record of %1 bytes does not fit table %2 (%3)")
                              .arg(bytes.size())
                              .arg(path)
                              .arg(h.recordLength));
}

qint64 recordOffset(const DbfHeader &h, qint64 record)
{
    return h.headerLength + record * h.recordLength;
}

} // namespace

void TableWriter::append(const QByteArray &record)
{
    checkLength(d->header, record, d->file.path());
    if (d->header.recordCount >= 0x7FFFFFFF)
        throw EngineError(QStringLiteral("Table is full: %1").arg(d->file.path()));
    d->raiseGeneration();
    // Readers that go by the count and readers that go to the end mark must agree at every
    // step: the record goes in marked deleted, then it is counted, then the mark is lifted
    // with a one-byte write. A writer killed before the last step leaves a deleted record.
    const int at = int(d->header.recordCount);
    const qint64 offset = recordOffset(d->header, at);
    QByteArray staged = record + kEndOfFile;
    staged[0] = '*';
    // Without a journal to put the count back, the record must be on disk before the count
    // that takes it in.
    if (d->transactional)
        d->journalOriginals({});
    d->write(offset, staged);
    if (!d->journal)
        d->sync();
    d->setStamp(at + 1);
    if (record[0] != '*')
        d->write(offset, record.first(1));
    ++d->header.recordCount;
    d->place(at, record);
}

void TableWriter::overwrite(int record, const QByteArray &bytes)
{
    checkLength(d->header, bytes, d->file.path());
    if (record < 0 || record >= d->header.recordCount)
        throw EngineError(
            QStringLiteral("Record %1 is outside table %2").arg(record).arg(d->file.path()));
    d->journalOriginals({record});
    d->raiseGeneration();
    d->write(recordOffset(d->header, record), bytes);
    d->setStamp(int(d->header.recordCount));
    d->place(record, bytes);
}

void TableWriter::markDeleted(int record)
{
    if (record < 0 || record >= d->header.recordCount)
        throw EngineError(
            QStringLiteral("Record %1 is outside table %2").arg(record).arg(d->file.path()));
    d->journalOriginals({record});
    d->raiseGeneration();
    d->write(recordOffset(d->header, record), QByteArray(1, '*'));
    if (d->tracked) {
        QByteArray bytes = d->recordNow(record);
        bytes[0] = '*';
        d->place(record, bytes);
    }
}

TableStore::TableStore() : d(new Impl) {}

TableStore::~TableStore()
{
    if (d->transaction) {
        try {
            d->endTransaction(false);
        } catch (const EngineError &) {
            // the journals stay hot: the next reader or writer puts the tables back
        }
    }
}

void TableStore::begin(const QStringList &paths)
{
    if (d->transaction)
        throw EngineError(QStringLiteral("A transaction is already open"));
    if (!d->writers.isEmpty())
        throw EngineError(
            QStringLiteral("A transaction cannot start while a table is being changed"));
    QStringList resolved;
    for (const QString &p : paths) {
        const QString r = resolve(p);
        if (!resolved.contains(r))
            resolved.append(r);
    }
    std::sort(resolved.begin(), resolved.end());
    Impl::Transaction t;
    if (!resolved.isEmpty())
        t.folder = files::folderOf(resolved.first());
    for (const QString &r : resolved) {
        if (files::folderOf(r) != t.folder)
            throw EngineError(QStringLiteral("A transaction spans one folder: %1").arg(r));
    }
    d->transaction.emplace(std::move(t));
    try {
        Journal::removeStaleSets(d->transaction->folder);
        for (const QString &r : resolved) {
            if (!exists(r))
                throw EngineError(QStringLiteral("Table does not exist: %1").arg(r),
                                  files::Failure::Missing);
            d->transaction->writers.push_back(TableWriter::open(*this, r));
            d->transaction->writers.back()->transactional = true;
        }
    } catch (...) {
        d->endTransaction(false);
        throw;
    }
}

void TableStore::recoverUnfinished(const QString &path)
{
    asEngineError(path, [&] {
        if (Journal::pending(path))
            recoverUnlocked(path);
    });
}

void TableStore::commit()
{
    if (!d->transaction)
        throw EngineError(QStringLiteral("No transaction is open"));
    d->endTransaction(true);
}

void TableStore::rollback()
{
    if (!d->transaction)
        throw EngineError(QStringLiteral("No transaction is open"));
    d->endTransaction(false);
}

// Commit: every table flushed, then the set marker removed (the one step that commits
// them all), then the journals, now stale, cleared. Rollback: every table put back, then
// the marker. The locks are let go only after that; a failure on the way leaves the
// journals hot for the next reader.
void TableStore::Impl::endTransaction(bool commit)
{
    Transaction t = std::move(*transaction);
    transaction.reset();
    struct Release
    {
        std::vector<std::unique_ptr<TableWriter::Impl>> &writers;
        ~Release()
        {
            for (auto &w : writers) {
                w->store.d->writers.remove(w->file.path());
                w->handOver();
                w->file.unlock();
            }
        }
    } release{t.writers};
    try {
        if (commit) {
            for (auto &w : t.writers)
                w->sync();
        } else {
            for (auto &w : t.writers)
                w->rollBack();
        }
    } catch (...) {
        for (auto &w : t.writers)
            w->untrack();
        throw;
    }
    if (!t.set.isEmpty())
        asEngineError(t.set, [&] { Journal::removeSet(t.set); });
    for (auto &w : t.writers) {
        if (w->journal) {
            if (t.set.isEmpty()) {
                asEngineError(w->file.path(), [&] { w->journal->clear(false); });
            } else {
                // The set is committed: reporting a failure now would have the change made
                // twice. A journal left uncleared finds no marker and is cleared at next use.
                try {
                    w->journal->clear(false);
                } catch (const files::FileError &) {
                }
            }
            w->journal.reset();
        }
    }
    for (auto &w : t.writers)
        w->keepExtremes();
}

QString TableStore::resolve(const QString &path) const
{
    struct stat st;
    if (statPath(path, st))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QStringList entries =
        QDir(files::folderOf(path))
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return path.left(slash + 1) + entry;
    }
    return path;
}

bool TableStore::exists(const QString &path) const
{
    struct stat st;
    return statPath(resolve(path), st) && S_ISREG(st.st_mode);
}

TablePtr TableStore::read(const QString &path)
{
    // One look at the name as written serves both to resolve it and to check the picture:
    // a reopened list costs little more than that look.
    struct stat st;
    const bool named = statPath(path, st);
    const QString resolved = named ? path : resolve(path);
    // This store's own writer holds the lock: its picture is the current one.
    if (TableWriter::Impl *w = d->writers.value(resolved))
        return w->current();
    // An unchanged file is served without opening it: any change since the picture was
    // taken has moved its time, its size or its identity.
    if (named || statPath(resolved, st)) {
        if (TablePtr t = d->settled(resolved, st))
            return t;
    }
    return asEngineError(path, [&] {
        File file = openLocked(*this, path, false, st);
        TablePtr table = d->confirmed(file, st);
        if (!table)
            table = d->load(file, st);
        file.unlock();
        return table;
    });
}

std::optional<KeptOrders> TableStore::takeKept(const QString &path, quint64 serial)
{
    const auto it = d->found.find(path);
    if (it == d->found.end() || it->second.serial != serial)
        return std::nullopt;
    std::optional<KeptOrders> kept(std::move(it->second.kept));
    d->found.erase(it);
    return kept;
}

std::optional<FileStamp> TableStore::stampOf(const DbfTable &table) const
{
    const auto it = d->cache.constFind(table.path());
    if (it == d->cache.constEnd() || it->table.get() != &table)
        return std::nullopt;
    return it->stamp;
}

bool TableStore::holds(const QString &path) const
{
    const auto known = [this](const QString &p) {
        return d->writers.contains(p) || d->cache.contains(p);
    };
    return known(path) || known(resolve(path));
}

std::optional<FileStamp>
TableStore::scan(const QString &path,
                 const std::function<bool(const DbfHeader &, QByteArrayView)> &visit)
{
    return asEngineError(path, [&]() -> std::optional<FileStamp> {
        struct stat st;
        File file = openLocked(*this, path, false, st);
        const qint64 readAt = FileStamp::now();
        const QByteArray head = file.readAt(0, kMaxHeaderLength);
        const DbfHeader header = DbfHeader::parse(file.path(), head, st.st_size);
        if (!visit(header, {}))
            return std::nullopt;
        const qint64 length = header.recordLength;
        const qint64 perRun = std::max<qint64>(1, kScanRunBytes / length);
        for (qint64 first = 0; first < header.recordCount; first += perRun) {
            const qint64 count = std::min(perRun, header.recordCount - first);
            const QByteArray run =
                file.readAt(header.headerLength + first * length, qsizetype(count * length));
            // Only a program that ignores the lock can shorten the file meanwhile.
            if (run.size() != count * length)
                throw EngineError(QStringLiteral("Damaged table file %1: it was cut short while "
                                                 "being read")
                                      .arg(file.path()),
                                  files::Failure::Damaged);
            if (!visit(header, run))
                return std::nullopt;
        }
        file.unlock();
        return FileStamp::of(st, head, readAt);
    });
}

bool TableStore::stillHolds(const QString &path, FileStamp &stamp)
{
    const QString resolved = resolve(path);
    if (d->writers.contains(resolved))
        return false; // changed or not, its picture is at hand
    struct stat st;
    if (!statPath(resolved, st))
        return false;
    if (stamp.proves(st))
        return true;
    return asEngineError(path, [&] {
        File file = openLocked(*this, path, false, st);
        const bool holds = stamp.holdsFor(file, st);
        file.unlock();
        return holds;
    });
}

void TableStore::create(const QString &path, const QList<FieldDef> &fields)
{
    if (exists(path))
        throw EngineError(QStringLiteral("Table already exists: %1").arg(resolve(path)));
    const QByteArray image = DbfHeader::create(fields, QDate::currentDate()) + kEndOfFile;
    asEngineError(path, [&] {
        files::NewFile file(path);
        file.write(image);
        if (!file.commitIfAbsent())
            throw EngineError(QStringLiteral("Table already exists: %1").arg(path));
    });
}

void TableStore::pack(const QString &path)
{
    TableWriter writer(*this, path);
    const QString target = writer.d->file.path();
    asEngineError(target, [&] {
        const auto table = asDbf(writer.current());
        qint64 live = 0;
        for (int r = 0; r < table->recordCount(); ++r)
            live += table->isDeleted(r) ? 0 : 1;
        QByteArray header = table->headerBytes().toByteArray();
        header.replace(DbfHeader::kStampOffset, 7, DbfHeader::stamp(QDate::currentDate(), live));
        // The new file goes on from the old one's generation: a picture of an earlier file
        // that had the same identity must never match it.
        header.replace(
            DbfHeader::kGenerationOffset, 4,
            DbfHeader::generationBytes(DbfHeader::nextGeneration(DbfHeader::generation(header))));
        removeLeftovers(target);
        // Written in runs: a whole image beside the picture would double the memory a large
        // table takes.
        files::NewFile out(target);
        out.write(header);
        QByteArray run;
        run.reserve(kScanRunBytes + table->header().recordLength + 1);
        for (int r = 0; r < table->recordCount(); ++r) {
            if (table->isDeleted(r))
                continue;
            run.append(table->record(r));
            if (run.size() >= kScanRunBytes) {
                out.write(run);
                run.resize(0);
            }
        }
        run.append(kEndOfFile);
        out.write(run);
        // The live records' extremes stay as they were; the new file is this writer's alone
        // until the rename, which keeps its state.
        const qint64 writtenAt = FileStamp::now();
        const struct stat packed = out.status();
        std::optional<KeptExtremes> kept = writer.d->extremesFound();
        out.commit();
        if (kept) {
            if (std::optional<FileStamp> stamp = FileStamp::of(packed, header, writtenAt)) {
                kept->stamp = std::move(*stamp);
                KeptExtremes::keep(target, *kept);
            }
        }
    });
    writer.d->changed = true;
    writer.d->replaced = true;
}

} // namespace engine
