#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <sys/types.h>

namespace dbftest {

// A disk that loses power: while it is alive, every write, flush, creation, rename and
// removal the file layer makes in one folder is recorded (and done). Afterwards it builds
// what the folder would hold had the power gone after any number of those calls: each
// file's bytes as last flushed plus any part of the writes since (down to single sectors,
// so writes tear), and the folder's names as last flushed plus any of the name changes
// since. One at a time: it takes over the file layer's hook table.
class PowerLoss
{
public:
    explicit PowerLoss(const QString &folder); // what the folder holds now counts as flushed
    ~PowerLoss();
    PowerLoss(const PowerLoss &) = delete;
    PowerLoss &operator=(const PowerLoss &) = delete;

    void stop(); // gives the hook table back; what was recorded stays
    int calls() const { return int(m_events.size()); }

    // Makes the folder what it would be had the power gone after the first `calls` calls,
    // keeping each unflushed change (sector of a write, name change) by chance. Files whose
    // identity survives are rewritten in place, so that they keep it.
    void leaveFolderAsAfter(int calls, QRandomGenerator &random) const;

    struct Event
    {
        enum Kind
        {
            Write,
            SyncFile,
            SyncFolder,
            Create,
            Rename,
            Unlink
        } kind = Write;
        int file = -1;    // Write, SyncFile, Create
        off_t offset = 0; // Write
        QByteArray bytes; // Write
        QString name;     // Create, Rename (from), Unlink
        QString target;   // Rename
    };
    void record(Event event) { m_events.append(std::move(event)); }
    // The name in the folder for path, or an empty one for paths elsewhere; the folder
    // itself is ".".
    QString nameIn(const char *path) const;

private:
    QString m_folder;
    // The folder when recording began, all of it flushed; files by a number of their own.
    QHash<QString, int> m_names;
    QHash<int, QByteArray> m_content;
    QHash<int, ino_t> m_inodes;
    QList<Event> m_events;
    bool m_recording = false;
};

} // namespace dbftest
