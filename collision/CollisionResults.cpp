/*
 * Resets and streams a CollisionResults. Write stores each of the five record arrays as its buffer
 * size, its count and then that many records, followed by deltaBuffer and reservedTileMapStep.
 * Read reads the same order into a temporary and moves it into *this only once every array, both
 * trailing values and the step check have passed. Clear resets only the entries each array reports
 * as reached, then restarts the counts. The Advance methods pass deltaBuffer as the step to move
 * an array's count past the entry just filled.
 */
#include "collision/CollisionResults.h"

#include "core/File.h"

namespace Collision2D {

namespace {

template <typename Record>
void WriteArray(Core::File& file, const RecordArray<Record>& array)
{
    // The buffer size comes before the count, the same order ReadArray reads them in.
    file.WriteInt32(array.bufferSize);
    file.WriteInt32(array.count);
    for (std::int32_t i = 0; i < array.count; ++i)
        array[i].Write(file);
}

template <typename Record>
bool ReadArray(Core::File& file, int minBytesEach, RecordArray<Record>& array)
{
    std::int32_t bufferSize = 0;
    std::int32_t count = 0;
    file.ReadInt32(bufferSize);
    file.ReadInt32(count);
    if (!ReadRecordBuffer(file, bufferSize, count, minBytesEach, array.entries))
        return false;
    array.bufferSize = bufferSize;
    array.count = count;
    // Every read record counts as reached, so the next Clear resets all of them.
    array.reached = count;
    return true;
}

} // namespace

void CollisionResults::Clear()
{
    rectangles.Restart();
    // The reached entries are reset before Restart, because Restart zeroes reached and Reached()
    // would then return no entries.
    for (DGEO_C& geometry : geometries.Reached())
        geometry.ClearContacts();
    geometries.Restart();
    for (CIR_C& circle : circles.Reached())
        circle.ResetOwnShapes();
    circles.Restart();
    for (LNS_C& segment : lineSegments.Reached())
        segment.ResetOwnShapes();
    lineSegments.Restart();
    // Tile maps only have their id counts zeroed; their entries are left as they were.
    for (TMAP_C& tileMap : tileMaps.Reached()) {
        tileMap.currentNewIdsNumber = 0;
        tileMap.currentStaticIdsNumber = 0;
    }
    tileMaps.Restart();
}

void CollisionResults::AdvanceRectangles()
{
    rectangles.Advance(deltaBuffer);
}

void CollisionResults::AdvanceGeometries()
{
    geometries.Advance(deltaBuffer);
}

void CollisionResults::AdvanceCircles()
{
    circles.Advance(deltaBuffer);
}

void CollisionResults::AdvanceLineSegments()
{
    lineSegments.Advance(deltaBuffer);
}

void CollisionResults::AdvanceTileMaps()
{
    tileMaps.Advance(deltaBuffer);
}

bool CollisionResults::HasAny() const
{
    return rectangles.count > 0 || circles.count > 0 || lineSegments.count > 0 || geometries.count > 0
        || tileMaps.count > 0;
}

void CollisionResults::Write(Core::File& file) const
{
    WriteArray(file, rectangles);
    WriteArray(file, geometries);
    WriteArray(file, circles);
    WriteArray(file, lineSegments);
    WriteArray(file, tileMaps);
    file.WriteInt32(deltaBuffer);
    file.WriteInt32(reservedTileMapStep);
}

bool CollisionResults::Read(Core::File& file)
{
    // Reading into a temporary leaves *this unchanged on any failure.
    CollisionResults read;
    if (!ReadArray(file, BRECT_C::kStreamSize, read.rectangles)
        || !ReadArray(file, DGEO_C::kMinStreamSize, read.geometries)
        || !ReadArray(file, CIR_C::kStreamSize, read.circles)
        || !ReadArray(file, LNS_C::kStreamSize, read.lineSegments)
        || !ReadArray(file, TMAP_C::kMinStreamSize, read.tileMaps))
        return false;
    file.ReadInt32(read.deltaBuffer);
    file.ReadInt32(read.reservedTileMapStep);
    // This check catches a failure of the two trailing reads.
    if (file.HasFailed())
        return false;
    if (!IsValidStoredStep(read.deltaBuffer)) {
        // The file is marked failed as well, so the stream's state agrees with the false return.
        file.MarkFailed();
        return false;
    }
    *this = std::move(read);
    return true;
}

} // namespace Collision2D
