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
class PictureCache
{
public:
    std::shared_ptr<PictureData> of(const TablePtr &table);

private:
    struct Slot
    {
        std::weak_ptr<const DbfTable> table;
        quint64 serial = 0;
        quint64 origin = 0;
        std::vector<int> changed; // since origin
        QString path;
        std::shared_ptr<PictureData> data;
    };
    void release();
    std::shared_ptr<PictureData> carriedTo(const DbfTable &table);
    static bool carriesTo(const Slot &slot, const DbfTable &table);

    std::vector<Slot> m_slots;
    std::vector<Slot> m_released; // the latest of each file
};

} // namespace engine::sql
