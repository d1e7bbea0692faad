#include "core/ScriptHandleTable.h"

namespace Core {

constinit std::mutex ScriptHandleTable::lock_;
constinit std::atomic<ScriptHandleTable::Slot*> ScriptHandleTable::segments_[kSegmentCount] = {};
constinit std::uint32_t ScriptHandleTable::slotCount_ = 0;
constinit std::uint32_t ScriptHandleTable::firstFree_ = 0;

ScriptHandle ScriptHandleTable::GetHandle(Base& object, std::uint32_t& slot)
{
    // A live object's slot and generation stay as they are: no lock.
    if (slot != 0)
        return MakeHandle(slot, GetGivenSlot(slot - 1));
    std::lock_guard lock(lock_);
    if (firstFree_ != 0) {
        slot = firstFree_;
        firstFree_ = GetGivenSlot(slot - 1).nextFree;
    } else {
        // Slots are handed out in order, so a slot at offset 0 starts a new
        // segment.
        const std::uint32_t index = slotCount_;
        const Place place = Locate(index);
        if (place.offset == 0)
            segments_[place.segment].store(new Slot[kFirstSegmentSize << place.segment]);
        ++slotCount_;
        slot = index + 1;
    }
    Slot& record = GetGivenSlot(slot - 1);
    record.object.store(&object);
    return MakeHandle(slot, record);
}

void ScriptHandleTable::Release(std::uint32_t slot)
{
    std::lock_guard lock(lock_);
    Slot& record = GetGivenSlot(slot - 1);
    // The generation moves first: a look-up that read the old one before
    // now fails its second read.
    record.generation.fetch_add(1);
    record.object.store(nullptr);
    record.nextFree = firstFree_;
    firstFree_ = slot;
}

} // namespace Core
