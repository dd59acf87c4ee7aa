#pragma once

#include "backup/BlockDeflate.h"
#include "core/Progress.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace backup {

// Workers compressing the blocks of files (BlockDeflate.h), also while the files are still
// being written: a block is compressed once the writer is past it, so a save's scratch copy
// runs under the compression instead of before it. Files are added in archive order and
// their blocks are compressed in that order. Blocks are cut at fixed offsets and read from
// the files themselves, so what comes out does not depend on the number of threads or on
// when the writing got where. Compressed blocks wait for take() up to a fixed amount of
// memory, whatever the size of the files.
class BlockCompressor
{
public:
    explicit BlockCompressor(int threads = 0); // <= 0: every core
    ~BlockCompressor();
    BlockCompressor(const BlockCompressor &) = delete;
    BlockCompressor &operator=(const BlockCompressor &) = delete;

    // A file whose bytes are written from its start; its number. A held first block waits
    // for releaseFirstBlocks(): a table's header changes once it is copied.
    int add(const QString &path, bool holdFirstBlock);
    // The first written bytes of the file are final.
    void grew(int file, qint64 written);
    // Nothing more is written to the file; size is final.
    void ended(int file, qint64 size);
    void releaseFirstBlocks();

    // The number of the file added under path that ended at size. Throws ArchiveError when
    // there is none: the file changed since.
    int number(const QString &path, qint64 size) const;

    // The block of an ended file, once compressed; the progress hooks pump meanwhile. Taken
    // in archive order: what comes before it and was not taken is dropped. Throws the
    // block's error.
    DeflatedBlock take(int file, qint64 block, const core::Progress &progress);

private:
    using Key = std::pair<int, qint64>; // file, block: archive order

    struct File
    {
        QString path;
        bool holdFirst = false;
        qint64 written = 0;
        qint64 size = -1;
        qint64 queued = 0; // blocks from the start that went to m_queue (a held first one too)
    };

    struct Result
    {
        DeflatedBlock deflated;
        QString error;
    };

    void queueReady(int file);
    void dropBefore(const Key &key);
    void work();
    void stop();

    std::vector<File> m_files;
    QHash<QString, int> m_numbers;
    std::set<Key> m_queue;
    std::map<Key, Result> m_done;
    qint64 m_doneBytes = 0;
    Key m_wanted{0, 0}; // the next block take() asks for; everything before is gone
    bool m_released = false;
    bool m_cancel = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_workers;
};

} // namespace backup
