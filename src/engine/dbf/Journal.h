#pragma once

#include "files/File.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace engine {

// The original bytes of what a change of one table is about to overwrite, in a file beside
// the table ("NAME-journal"), flushed before the table is touched. While the journal is
// there, the table may be half changed; removing it commits the change. A journal found
// with nobody holding the table's lock is hot: its writer died, and the table is put back
// from it before anyone reads.
//
// A journal may belong to a set (several tables changed as one): it then names the set's
// marker file, whose removal commits every table of the set at once. A journal whose set
// marker is gone was committed and is only cleared away.
//
// Layout: "VMJOURN1", a random salt, the set marker's file name, the table's first 32
// header bytes, its record length, its device and inode (a journal found beside another file
// in the table's place, after a restore, is only cleared away) and a checksum; then frames of a record number, the
// record's original bytes and a checksum. A frame that does not check was being written
// when its writer died, before the table was changed for it.
class Journal
{
public:
    static QString pathFor(const QString &table);
    static bool isJournalName(const QString &fileName);
    static bool isSetName(const QString &fileName);
    // A fresh set marker in folder, locked while it is open.
    static files::File createSet(const QString &folder);
    static void removeSet(const QString &setPath);
    // Markers of transactions killed before their first journal: unlocked, unused by any
    // journal, a minute old.
    static void removeStaleSets(const QString &folder);

    // Starts the journal of table, whose first bytes are head; the first save() flushes it
    // and its folder.
    Journal(const QString &table, const QByteArray &head, int recordLength,
            const QString &setPath = {});
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    bool holds(int record) const { return m_saved.contains(record); }
    // Adds the original bytes of these records (those not held yet) and flushes; only then
    // may the table change.
    void save(const std::vector<std::pair<int, QByteArray>> &originals);
    // The commit of a table changed alone: the journal's name goes, and the folder is flushed.
    // Without commits (a set's journal once its marker is gone), the folder is not flushed:
    // a journal back after a power loss finds no marker and is cleared away.
    void remove(bool commits = true);
    // Puts the table (open for writing, locked exclusively) back as the journal holds it,
    // flushes it and removes the journal.
    void rollBack(const files::File &table);

    // Recovers table (open for writing, locked exclusively) from a journal left behind:
    // rolled back when hot, cleared away when its set was committed. False when there was
    // none.
    static bool recover(const files::File &table);

private:
    QString m_path;
    files::File m_file;
    quint64 m_salt = 0;
    int m_recordLength = 0;
    qint64 m_end = 0;
    bool m_flushed = false;
    QSet<int> m_saved;
};

} // namespace engine
