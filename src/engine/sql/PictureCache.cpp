#include "engine/sql/PictureCache.h"

#include <algorithm>

namespace engine::sql {

void PictureCache::release()
{
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (!it->table.expired()) {
            ++it;
            continue;
        }
        const auto same = std::find_if(m_released.begin(), m_released.end(),
                                       [&](const Slot &s) { return s.path == it->path; });
        if (same == m_released.end())
            m_released.push_back(std::move(*it));
        else if (same->serial < it->serial)
            *same = std::move(*it);
        it = m_slots.erase(it);
    }
}

bool PictureCache::carriesTo(const Slot &slot, const DbfTable &table)
{
    if (slot.serial == table.origin())
        return true;
    return slot.origin == table.origin() && slot.path == table.path() &&
           std::includes(table.changedRecords().begin(), table.changedRecords().end(),
                         slot.changed.begin(), slot.changed.end());
}

// The data of a picture table can be made from, patched; nothing when none is known. Data
// still in use is copied; data let go is taken over.
std::shared_ptr<PictureData> PictureCache::carriedTo(const DbfTable &table)
{
    if (table.origin() == 0)
        return nullptr;
    const auto from = [&](const Slot &s) { return carriesTo(s, table); };
    if (const auto live = std::find_if(m_slots.begin(), m_slots.end(), from); live != m_slots.end())
        return std::make_shared<PictureData>(
            PictureData::carried(*live->data, table, table.changedRecords()));
    const auto gone = std::find_if(m_released.begin(), m_released.end(), from);
    if (gone == m_released.end())
        return nullptr;
    const std::shared_ptr<PictureData> data = std::move(gone->data);
    m_released.erase(gone);
    return std::make_shared<PictureData>(
        PictureData::carried(std::move(*data), table, table.changedRecords()));
}

std::shared_ptr<PictureData> PictureCache::of(const TablePtr &table)
{
    release();
    for (Slot &s : m_slots) {
        if (s.serial == table->serial())
            return s.data;
    }
    std::shared_ptr<PictureData> data = carriedTo(*table);
    bool carried = data != nullptr;
    size_t keptOrders = 0;
    if (!data) {
        // A picture read afresh: what was let go of the file can no longer be carried on.
        std::erase_if(m_released, [&](const Slot &s) { return s.path == table->path(); });
        data = seeded(*table, carried);
        keptOrders = carried ? 0 : data->orderCount();
    }
    m_slots.push_back({table, table->serial(), table->origin(), table->changedRecords(),
                       table->path(), data, keptOrders, carried});
    return data;
}

// The data of table begun from the orders kept for it, or for the picture our writers made it
// from (carried over what they wrote), when the store found them holding; else empty.
std::shared_ptr<PictureData> PictureCache::seeded(const DbfTable &table, bool &carried)
{
    carried = false;
    if (m_store) {
        if (std::optional<KeptOrders> kept = m_store->takeKept(table.path(), table.serial()))
            return std::make_shared<PictureData>(table, std::move(*kept));
        if (table.origin() != 0) {
            if (std::optional<KeptOrders> kept = m_store->takeKept(table.path(), table.origin())) {
                carried = true;
                return std::make_shared<PictureData>(PictureData::carried(
                    PictureData(table, std::move(*kept)), table, table.changedRecords()));
            }
        }
    }
    return std::make_shared<PictureData>(table);
}

void PictureCache::keep(Slot &slot)
{
    const std::shared_ptr<const DbfTable> table = slot.table.lock();
    if (!m_store || !table || slot.data->orderCount() <= slot.keptOrders)
        return;
    std::optional<FileStamp> stamp = m_store->stampOf(*table);
    if (!stamp)
        return;
    if (std::optional<KeptOrders> kept = slot.data->keptUnder(std::move(*stamp)))
        KeptOrders::keep(table->path(), *kept);
    slot.keptOrders = slot.data->orderCount();
}

void PictureCache::keepRead()
{
    for (Slot &s : m_slots) {
        if (!s.carried)
            keep(s);
    }
}

void PictureCache::keepAll() noexcept
{
    try {
        for (Slot &s : m_slots)
            keep(s);
    } catch (...) {
        // out of memory: the next process works them out from the files
    }
}

} // namespace engine::sql
