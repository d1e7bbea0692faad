/*
 * Grows the per-cell id lists and streams cells. A cell writes its three id lists, then its four
 * border segments, and reads them back in that order. A list is replaced only after its whole
 * record was read and checked.
 */
#include "collision/PartitionCell.h"

#include "core/File.h"

#include <algorithm>

namespace Collision2D {

void IdList::Add(std::int32_t id)
{
    // Capacity rises a step only when full: from 0 it becomes 10 on the first id, and 20 on the
    // eleventh.
    if (count_ == capacity_)
        capacity_ += kCellListStep;
    const auto entry = static_cast<std::size_t>(count_);
    // After a read, storage holds only count ids while capacity may be larger. It then catches up
    // one step at a time, never past capacity.
    if (entry == ids_.size())
        ids_.resize(std::min(ids_.size() + kCellListStep, static_cast<std::size_t>(capacity_)), 0);
    ids_[entry] = id;
    ++count_;
}

void IdList::AddUnique(std::int32_t id)
{
    if (std::find(begin(), end(), id) == end())
        Add(id);
}

void IdList::Write(Core::File& file) const
{
    file.WriteInt32(GetCapacity());
    file.WriteInt32(count_);
    for (std::int32_t id : *this)
        file.WriteInt32(id);
}

bool IdList::Read(Core::File& file)
{
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    file.ReadInt32(capacity);
    file.ReadInt32(count);
    if (file.HasFailed())
        return false;
    // These bounds are checked before anything is allocated from the stored values.
    if (count < 0 || count > capacity || capacity > kMaximumStoredCellList) {
        file.MarkFailed();
        return false;
    }
    if (!file.CheckCount(count, 4))
        return false;
    std::vector<std::int32_t> ids(static_cast<std::size_t>(count), 0);
    for (std::int32_t& id : ids)
        file.ReadInt32(id);
    if (file.HasFailed())
        return false;
    ids_ = std::move(ids);
    count_ = count;
    capacity_ = capacity;
    return true;
}

void PartitionCell::Write(Core::File& file) const
{
    dynamicObjects.Write(file);
    staticCircles.Write(file);
    staticLineSegments.Write(file);
    topBorder.Write(file);
    leftBorder.Write(file);
    rightBorder.Write(file);
    bottomBorder.Write(file);
}

bool PartitionCell::Read(Core::File& file)
{
    if (!dynamicObjects.Read(file) || !staticCircles.Read(file) || !staticLineSegments.Read(file))
        return false;
    // The borders are read without checks in between; a single failed-flag test covers all four.
    topBorder.Read(file);
    leftBorder.Read(file);
    rightBorder.Read(file);
    bottomBorder.Read(file);
    return !file.HasFailed();
}

} // namespace Collision2D
