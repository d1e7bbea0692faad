#pragma once

#include "math/LineSegment2D.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// Growth step of a cell's index lists.
inline constexpr std::int32_t kCellListStep = 10;
// Largest list capacity a stream may ask for.
inline constexpr std::int32_t kMaximumStoredCellList = 65536;

// Layer table positions listed in one cell. Its capacity grows by a fixed
// step and never shrinks, so after the first frames re-entering moving
// objects allocates nothing; storage is taken as ids arrive, up to the
// capacity, so a stored capacity costs nothing until it is used.
class IdList
{
public:
    // Appends; duplicates allowed.
    void Add(std::int32_t id);
    // Appends unless already listed.
    void AddUnique(std::int32_t id);
    void Clear() { count_ = 0; }

    std::int32_t GetCount() const { return count_; }
    std::int32_t GetCapacity() const { return capacity_; }
    std::int32_t operator[](std::int32_t i) const { return ids_[static_cast<std::size_t>(i)]; }
    const std::int32_t* begin() const { return ids_.data(); }
    const std::int32_t* end() const { return ids_.data() + count_; }

    // Capacity, count, then the ids in use.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

private:
    // At least count_ entries, at most capacity_.
    std::vector<std::int32_t> ids_;
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
};

// One square of a layer's partition grid.
class PartitionCell
{
public:
    // Three empty lists and four borders (each 16 bytes).
    static constexpr int kMinStreamSize = 3 * 8 + 4 * 16;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    IdList dynamicObjects;
    IdList staticCircles;
    IdList staticLineSegments;
    Math::LineSegment2D topBorder;
    Math::LineSegment2D leftBorder;
    Math::LineSegment2D rightBorder;
    Math::LineSegment2D bottomBorder;
};

} // namespace Collision2D
