/*
 * A stack of freed slot indices, streamed with the most recently freed index first. Read builds
 * the list separately and only replaces the stored queue once every entry has been read.
 */
#include "physics/FreeIndexQueue.h"

#include "core/File.h"

#include <algorithm>
#include <cassert>

namespace Physics2D {

std::int32_t FreeIndexQueue::PopNewest()
{
    // Callers must check IsEmpty first.
    assert(!indices_.empty());
    const std::int32_t index = indices_.back();
    indices_.pop_back();
    return index;
}

void FreeIndexQueue::Write(Core::File& file) const
{
    file.WriteUInt32(static_cast<std::uint32_t>(indices_.size()));
    // Written newest first: a queue holding 3 and then 7 writes the count 2, then 7, then 3.
    for (auto it = indices_.rbegin(); it != indices_.rend(); ++it)
        file.WriteUInt32(static_cast<std::uint32_t>(*it));
}

bool FreeIndexQueue::Read(Core::File& file)
{
    std::uint32_t count = 0;
    // The count must fit the remaining data at four bytes per index, so an oversized count fails
    // before anything is allocated.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, sizeof(std::uint32_t)))
        return false;
    std::vector<std::int32_t> indices;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        if (!file.ReadUInt32(index))
            return false;
        indices.push_back(static_cast<std::int32_t>(index));
    }
    // Stored newest first.
    std::reverse(indices.begin(), indices.end());
    indices_ = std::move(indices);
    return true;
}

} // namespace Physics2D
