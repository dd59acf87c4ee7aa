#pragma once

#include "files/File.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace engine {

// The original bytes of what a change of one table is about to overwrite, in a file beside
// the table ("NAME-journal"), flushed before the table is touched. While the journal holds
// a change, the table may be half changed; clearing its opening bytes commits the change.
// The file stays for the next change, which costs no folder flush. A journal holding a
// change with nobody holding the table's lock is hot: its writer died, and the table is
// put back from it before anyone reads.
//
// A journal may belong to a set (several tables changed as one): it then names the set's
// marker file, whose removal commits every table of the set at once. A journal whose set
// marker is gone was committed and is only cleared.
//
// Layout: "VMJOURN1", a random salt, the set marker's file name, the table's first 32
// header bytes, its record length, its device and inode (a journal found beside another file
// in the table's place, after a restore, is only cleared away) and a checksum; then frames of a
// record number, the record's original bytes and a checksum. A frame that does not check was being
// written when its writer died, before the table was changed for it.
class Journal
{
public:
    static QString pathFor(const QString &table);
    // Whether the journal of table may hold a change: a look at its first bytes.
    static bool pending(const QString &table);
    static bool isJournalName(const QString &fileName);
    static bool isSetName(const QString &fileName);
    // A fresh set marker in folder, locked while it is open. Its name reaches the disk with
    // the first save() of a journal that names it (setNameUnflushed), before any table of
    // the set changes: a flush of its own would be the folder's second when that journal's
    // name is new too.
    static files::File createSet(const QString &folder);
    static void removeSet(const QString &setPath);
    // Markers of transactions killed before their first journal: unlocked, unused by any
    // journal, a minute old.
    static void removeStaleSets(const QString &folder);

    // Starts the journal of table, whose first bytes are head; the first save() flushes it,
    // and its folder when the file is new or the set marker's name is not flushed yet.
    Journal(const QString &table, const QByteArray &head, int recordLength,
            const QString &setPath = {}, bool setNameUnflushed = false);
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    bool holds(int record) const { return m_saved.contains(record); }
    // Adds the original bytes of these records (those not held yet) and flushes; only then
    // may the table change.
    void save(const std::vector<std::pair<int, QByteArrayView>> &originals);
    // Clears the journal: the commit of a table changed alone, flushed when durable. A set's
    // journal, once its marker is gone, needs no flush: back after a power loss, it finds no
    // marker and is cleared then.
    void clear(bool durable = true);
    // Puts the table (open for writing, locked exclusively) back as the journal holds it,
    // flushes it and clears the journal.
    void rollBack(const files::File &table);

    // Recovers table (open for writing, locked exclusively) from a journal left behind:
    // rolled back when hot, only cleared when its set was committed. False when there was
    // no change in it.
    static bool recover(const files::File &table);

private:
    QString m_path;
    files::File m_file;
    quint64 m_salt = 0;
    int m_recordLength = 0;
    qint64 m_end = 0;
    bool m_flushed = false;
    bool m_folderUnflushed = false; // its name or its set's still has to reach the disk
    QSet<int> m_saved;
};

} // namespace engine
