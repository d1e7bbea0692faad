#pragma once

#include "collision/CollisionRecords.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// One growable buffer of result records: the first count entries are this
// frame's; the entry at count always exists and is the one writers fill next.
// Entries are made as they are reached (see AdvanceBuffer).
template <typename Record>
struct RecordArray
{
    explicit RecordArray(std::int32_t size)
        : entries(1)
        , bufferSize(size)
    {
    }

    // Noted as reached, for the next clear.
    Record& Current()
    {
        reached = std::max(reached, count + 1);
        return entries[static_cast<std::size_t>(count)];
    }
    // The entries a clear has to reset (see ReachedEntries).
    std::span<Record> Reached() { return ReachedEntries(entries, count, reached); }
    void Advance(std::int32_t step) { AdvanceBuffer(entries, count, bufferSize, step); }
    // Count back to 0, once Reached() was reset.
    void Restart()
    {
        count = 0;
        reached = 0;
    }
    Record& operator[](std::int32_t i) { return entries[static_cast<std::size_t>(i)]; }
    const Record& operator[](std::int32_t i) const { return entries[static_cast<std::size_t>(i)]; }

    std::vector<Record> entries;
    std::int32_t bufferSize;
    std::int32_t count = 0;
    // Highest count + 1 an entry was taken as current at since the last
    // restart.
    std::int32_t reached = 0;
};

// A moving object's contacts of one frame, by kind.
class CollisionResults
{
public:
    CollisionResults() = default;
    CollisionResults(const CollisionResults&) = default;
    CollisionResults& operator=(const CollisionResults&) = default;
    CollisionResults(CollisionResults&&) = default;
    CollisionResults& operator=(CollisionResults&&) = default;

    // Start of a frame: counts to 0 and own-shape ids to "none". Only ids and
    // counts are touched, so stale points and normals stay in the entries
    // beyond the counts; and only in the entries written since the last
    // clear, the others still being as it left them.
    void Clear();

    // Each fills nothing: the caller filled the entry at the count first.
    void AdvanceRectangles();
    void AdvanceGeometries();
    void AdvanceCircles();
    void AdvanceLineSegments();
    void AdvanceTileMaps();

    // True when any kind holds a record this frame.
    bool HasAny() const;

    // Only the entries in use are streamed. Reading changes nothing unless
    // the whole record was read and every buffer checked.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    RecordArray<BRECT_C> rectangles{kResultBufferStep};
    RecordArray<DGEO_C> geometries{kResultBufferStep};
    // Contacts with static circles and static segments.
    RecordArray<CIR_C> circles{kResultBufferStep};
    RecordArray<LNS_C> lineSegments{kResultBufferStep};
    RecordArray<TMAP_C> tileMaps{kTileMapEntryBuffer};
    std::int32_t deltaBuffer = kResultBufferStep;
    // Copied and streamed; nothing uses it.
    std::int32_t reservedTileMapStep = kTileMapEntryBuffer;
};

} // namespace Collision2D
