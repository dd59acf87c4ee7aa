#pragma once

#include "engine/dbf/DbfTable.h"
#include "engine/dbf/FileStamp.h"
#include "engine/dbf/KeptOrders.h"
#include "engine/dbf/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// A read-only picture of one table file as it was when read.
using TablePtr = std::shared_ptr<const DbfTable>;

class TableStore;

// Exclusive access to one table for the length of a statement. Records are encoded first
// (encodeRecord throws on a value that does not fit), so a failing statement writes nothing.
// An append is counted only once whole, and shows as a live row only after it is counted.
// Before a record is overwritten or marked deleted, its original bytes go to the table's
// journal (Journal.h), flushed; commit() flushes the table and removes the journal. A writer
// that ends without commit() because of an exception or a failed write puts the table back;
// otherwise its end commits. A store has at most one writer per table (a second throws);
// while it is held, the store's read() of that table gives the writer's picture. Locks are
// per open file, so a second TableStore of the same thread waits on this writer's lock:
// keep one store per thread. Inside a transaction of the store, a writer is the
// transaction's writer of that table, and the transaction commits.
class TableWriter
{
public:
    TableWriter(TableStore &store, const QString &path); // takes the exclusive lock
    ~TableWriter();                                      // releases it
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    TablePtr current() const; // the table as it is under the lock
    // Journals the records a statement is about to change in one flush, rather than one
    // flush for each as overwrite() and markDeleted() would.
    void willChange(const std::vector<int> &records);
    void append(const QByteArray &record);
    void overwrite(int record, const QByteArray &bytes);
    void markDeleted(int record);
    void commit(); // durable once it returns

private:
    friend class TableStore;
    struct Impl;
    static std::unique_ptr<Impl> open(TableStore &store, const QString &path);
    Impl *d;                     // the transaction's when it holds the table
    std::unique_ptr<Impl> m_own; // else this writer's
    int m_exceptions;            // in flight when the writer was made
};

// Turns a row (one value per field, in field order; Null gives blanks) into record bytes,
// deletion flag included. Texts longer than their field keep their first bytes; a number
// is right-aligned with the field's decimals (rounded half away from zero) and throws when
// it does not fit the width. Types are not converted: a value of another type than its
// column throws. A blank text field reads back as an empty text, not as Null.
QByteArray encodeRecord(const QList<FieldDef> &fields, const std::vector<Value> &row);

// Finds, opens, caches and creates table files. File names match without regard to case.
// A table read again is served from memory while the file's identity, size and modification
// time are unchanged and that time lay well before the earlier read (a change in the same
// clock tick would leave them alike). A picture younger than that is served only after a
// look, under a shared lock, at the file's first bytes, where every writer of ours raises a
// write generation; otherwise the file is read again (the rule is FileStamp's). A writer
// starts from the store's picture and leaves it the picture of what it wrote, so neither
// needs the whole file. Once it has committed, still under its lock, it brings the kept
// extremes of the table (KeptExtremes) up to what it wrote.
// Errors are EngineError: "Table does not exist: PATH", "Damaged table file PATH: ...".
class TableStore
{
public:
    TableStore();
    ~TableStore();

    // The existing file whose name matches path's file name without regard to case, in
    // path's folder; path itself when there is none.
    QString resolve(const QString &path) const;
    bool exists(const QString &path) const;

    TablePtr read(const QString &path);
    // Whether this store has a picture of the table (which read() brings up to date); without
    // one, read() takes the whole file.
    bool holds(const QString &path) const;
    // The kept orders (KeptOrders) that held for the picture `serial` of the table at path
    // when this store read it, for the first to ask: they are moved out, not copied.
    std::optional<KeptOrders> takeKept(const QString &path, quint64 serial);
    // The stamp this store keeps table's picture under, while it keeps it.
    std::optional<FileStamp> stampOf(const DbfTable &table) const;
    // One pass over the table file under a shared lock, keeping neither a picture nor the
    // whole file in memory: for a question about every record that needs few of its bytes.
    // visit sees the header with no records first, then runs of whole records (deletion
    // flag first) in file order; returning false ends the pass. Gives the stamp of the
    // content passed over when the pass went to its end and the stamp can be trusted later.
    std::optional<FileStamp>
    scan(const QString &path,
         const std::function<bool(const DbfHeader &, QByteArrayView records)> &visit);
    // Whether what was learnt of the table file under stamp still holds, by the rule the
    // pictures go by: the file's state alone, or with a look under a shared lock at its
    // first bytes (a stamp that settles by it is updated). False for a table this store's
    // writer holds. Throws as read() does.
    bool stillHolds(const QString &path, FileStamp &stamp);
    // Writes the empty table under a temporary name and moves it into place; throws when a
    // file of that name in any letter case exists, or for a column it cannot write.
    void create(const QString &path, const QList<FieldDef> &fields);
    void pack(const QString &path); // removes deleted records: new file, renamed over the old
    // Puts back a change a killed writer left unfinished in the file at path, if any, so that
    // the file can be copied or replaced as a whole (backups, restores).
    static void recoverUnfinished(const QString &path);

    // A transaction over several tables of one folder: every table is locked at once, in the
    // order of their names, so that two programs cannot wait on each other. Writers of these
    // tables work in it until commit() (every change durable, all at once) or rollback()
    // (every table as it was at begin()); a table outside them throws. A store destroyed
    // inside a transaction rolls it back.
    void begin(const QStringList &paths);
    void commit();
    void rollback();

private:
    friend class TableWriter;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace engine
