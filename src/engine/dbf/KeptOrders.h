#pragma once

#include "engine/dbf/DbfHeader.h"
#include "engine/dbf/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace engine {

// What readers work out of a table at rest, kept beside it ("NAME-kept") so that the first
// statement of a fresh process need not work it out again: the live records and the sort
// orders the lists use. It goes with the stamp of the file it was worked out from and is used
// only when that stamp holds for the file under the lock of the statement that reads it (the
// rule is FileStamp's); a change by another program or an earlier installation moves the
// state and is never trusted. Anyone who may write the folder may write this file too, so it
// is untrusted input: opened without following links, its size bounded by the table's record
// count, its checksum, table name, record count and every record number checked (the live
// records ascending, each order one place per live record). A file that fails is not used,
// and the next reader writes a good one over it. Its loss costs only the time to work it
// out again: it is never flushed, nor archived.
//
// Layout, little-endian: "VMKEPT01", the body's length (8 bytes), the body, a checksum of
// the body (8 bytes). Body: the table's file name, the stamp's text (each a 4-byte length
// and bytes), the record count, the live records (a count, then 4 bytes each), the orders
// (a count; for each its keys as a count, then per key a descending flag byte and a name of
// a 1-byte length; then one place per live record). What follows the checksum is the tail
// of a longer earlier content and is ignored.
struct KeptOrders
{
    struct Order
    {
        std::vector<std::pair<QByteArray, bool>> keys; // column name, descending
        std::vector<int> places;                       // the live records in that order
    };

    FileStamp stamp;
    int records = 0; // the table's, live or deleted
    std::vector<int> live;
    std::vector<Order> orders;

    static QString pathFor(const QString &table);
    static bool isKeptName(const QString &fileName);

    // The kept data of the table at path, read under a lock in state st with header (its
    // first bytes head) at checkedAt, when it holds for that content and passes its checks.
    static std::optional<KeptOrders> load(const QString &path, const struct stat &st,
                                          const DbfHeader &header, QByteArrayView head,
                                          qint64 checkedAt) noexcept;
    // Writes kept beside the table at path; a failure, or another process writing it at the
    // same moment, leaves it for the next reader to write.
    static void keep(const QString &path, const KeptOrders &kept) noexcept;

    static constexpr size_t kMaxOrders = 8;
};

} // namespace engine
