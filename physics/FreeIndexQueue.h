#pragma once

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Physics2D {

// Indices of emptied slots; the most recently freed is reused first. Both the
// engine's bodies and a body's forces keep their slots this way.
class FreeIndexQueue
{
public:
    bool IsEmpty() const { return indices_.empty(); }
    std::size_t GetCount() const { return indices_.size(); }
    void Push(std::int32_t index) { indices_.push_back(index); }
    // The most recently freed index, removed from the queue. The queue must not
    // be empty.
    std::int32_t PopNewest();
    void Clear() { indices_.clear(); }

    // u32 count, then the indices from the most recently freed to the oldest.
    void Write(Core::File& file) const;
    // Replaces the queue by the stored one; on a short or oversized count the
    // file fails and the queue is left as it was.
    bool Read(Core::File& file);

    // True when every index names an emptied (null) slot, slot index + first,
    // and no index appears twice.
    template <typename Slot>
    bool NamesEmptySlots(const std::vector<Slot>& slots, std::int32_t first) const;

private:
    // Oldest at the front. A vector, not a deque: every body holds one (for
    // its forces), and an empty deque already takes two heap blocks.
    std::vector<std::int32_t> indices_;
};

template <typename Slot>
bool FreeIndexQueue::NamesEmptySlots(const std::vector<Slot>& slots, std::int32_t first) const
{
    std::vector<bool> seen(slots.size(), false);
    for (std::int32_t index : indices_) {
        if (index < first)
            return false;
        const std::size_t slot = static_cast<std::uint32_t>(index) - static_cast<std::uint32_t>(first);
        if (slot >= slots.size() || slots[slot] || seen[slot])
            return false;
        seen[slot] = true;
    }
    return true;
}

} // namespace Physics2D
