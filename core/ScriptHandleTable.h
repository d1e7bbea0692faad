#pragma once

#include "core/Base.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>

namespace Core {

// Slots of the objects that have been pushed to a script (see ScriptHandle).
// Looking a number up takes no lock, as every script call does it; giving
// and freeing slots take the table's lock, as objects die on any thread.
// Slots live in segments that never move or go away, so a look-up never
// meets freed memory. A freed slot is given again first.
class ScriptHandleTable
{
public:
    // The number of the object in slot (1-based; 0 gives the object a slot
    // and stores it there).
    static ScriptHandle GetHandle(Base& object, std::uint32_t& slot);
    // Frees slot of a destroyed object: its number then finds nothing.
    static void Release(std::uint32_t slot);
    // The live object with that number, or null.
    static Base* Find(ScriptHandle handle)
    {
        const auto slotNumber = static_cast<std::uint32_t>(handle);
        const auto generation = static_cast<std::uint32_t>(handle >> 32);
        const Slot* slot = slotNumber != 0 ? GetSlot(slotNumber - 1) : nullptr;
        if (!slot || slot->generation.load() != generation)
            return nullptr;
        Base* object = slot->object.load();
        // The slot may have been freed and taken again since the first read.
        return slot->generation.load() == generation ? object : nullptr;
    }

private:
    struct Slot
    {
        std::atomic<Base*> object{nullptr};
        std::atomic<std::uint32_t> generation{0};
        std::uint32_t nextFree = 0; // 1-based; under the lock
    };

    // Segment k holds kFirstSegmentSize << k slots, so kSegmentCount of them
    // cover every 32-bit slot number.
    static constexpr int kFirstSegmentBits = 8;
    static constexpr std::uint64_t kFirstSegmentSize = std::uint64_t{1} << kFirstSegmentBits;
    static constexpr int kSegmentCount = 32 - kFirstSegmentBits + 1;

    struct Place
    {
        int segment;
        std::uint64_t offset;
    };
    static constexpr Place Locate(std::uint32_t index)
    {
        const std::uint64_t position = index + kFirstSegmentSize;
        const int segment = std::bit_width(position) - 1 - kFirstSegmentBits;
        return {segment, position - (kFirstSegmentSize << segment)};
    }
    static const Slot* GetSlot(std::uint32_t index)
    {
        const Place place = Locate(index);
        const Slot* slots = segments_[place.segment].load();
        return slots ? slots + place.offset : nullptr;
    }
    // A slot that has been handed out, so its segment exists.
    static Slot& GetGivenSlot(std::uint32_t index)
    {
        const Place place = Locate(index);
        return segments_[place.segment].load()[place.offset];
    }
    static ScriptHandle MakeHandle(std::uint32_t slot, const Slot& record)
    {
        return (ScriptHandle{record.generation.load()} << 32) | slot;
    }

    // Constant-initialised and trivially destroyed: objects that die after
    // static destruction has begun still find them.
    static constinit std::mutex lock_;
    static constinit std::atomic<Slot*> segments_[kSegmentCount];
    static constinit std::uint32_t slotCount_; // slots ever handed out; under the lock
    static constinit std::uint32_t firstFree_; // 1-based, 0 for none; under the lock
};

} // namespace Core
