#pragma once

#include "engine/sql/SqlColumns.h"

#include <QString>

#include <memory>
#include <vector>

namespace engine::sql {

// The derived data of the pictures a session reads, dropped with the pictures. A picture one
// of our writers made from another takes over that one's data, patched for what it wrote,
// even when the earlier picture was let go in between: the data of the last picture let go
// of each file is kept for that. So does a picture made from the same one as a picture seen
// earlier in the same writer's work (a transaction's statements), which changed less.
//
// With a store, the data of a picture read afresh begins from the orders kept beside its file
// (KeptOrders) when they held for it, and orders worked out since are kept there again.
class PictureCache
{
public:
    explicit PictureCache(TableStore *store = nullptr) : m_store(store) {}

    std::shared_ptr<PictureData> of(const TablePtr &table);
    // Keeps beside their files the orders worked out for the pictures at hand since they were
    // read or last kept: after a statement, so that the next process finds them.
    void keepNew();
    // The same for the picture `after` a writer left, made from `before`: called under the
    // writer's lock, so that the kept orders follow the change at once.
    void keepWritten(const TablePtr &before, const TablePtr &after);

private:
    struct Slot
    {
        std::weak_ptr<const DbfTable> table;
        quint64 serial = 0;
        quint64 origin = 0;
        std::vector<int> changed; // since origin
        QString path;
        std::shared_ptr<PictureData> data;
        size_t keptOrders = 0; // the orders of data its file has beside it
    };
    void keep(Slot &slot);
    void release();
    std::shared_ptr<PictureData> carriedTo(const DbfTable &table);
    static bool carriesTo(const Slot &slot, const DbfTable &table);

    TableStore *m_store;
    std::vector<Slot> m_slots;
    std::vector<Slot> m_released; // the latest of each file
};

} // namespace engine::sql
