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
// (KeptOrders) when they held for it, and orders worked out since are kept there again: those
// worked out afresh at once, those carried over our own writes when the session ends. Rewriting
// them at every change would cost each change a write of the whole file (at a large office,
// megabytes for a one-row insert); what is kept goes with the stamp of the picture it describes, so
// keeping it later, outside any lock, can never make it hold for another state of the file.
class PictureCache
{
public:
    explicit PictureCache(TableStore *store = nullptr) : m_store(store) {}

    std::shared_ptr<PictureData> of(const TablePtr &table);
    // Keeps beside their files the orders worked out afresh for the pictures at hand: after a
    // statement, so that the next process finds them.
    void keepRead();
    // The same for every picture at hand that is still its file's content, those carried over
    // our writes too: when the session ends.
    void keepAll() noexcept;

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
        bool carried = false;  // data patched from an earlier picture's, not worked out
    };
    void keep(Slot &slot);
    std::shared_ptr<PictureData> seeded(const DbfTable &table, bool &carried);
    void release();
    std::shared_ptr<PictureData> carriedTo(const DbfTable &table);
    static bool carriesTo(const Slot &slot, const DbfTable &table);

    TableStore *m_store;
    std::vector<Slot> m_slots;
    std::vector<Slot> m_released; // the latest of each file
};

} // namespace engine::sql
