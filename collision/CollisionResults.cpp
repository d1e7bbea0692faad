#include "collision/CollisionResults.h"

#include "core/File.h"

namespace Collision2D {

namespace {

template <typename Record>
void WriteArray(Core::File& file, const RecordArray<Record>& array)
{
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
    return true;
}

} // namespace

void CollisionResults::Clear()
{
    rectangles.count = 0;
    for (DGEO_C& geometry : geometries.entries) {
        for (LNS_C& segment : geometry.lineSegments) {
            segment.myCircleUserId[0] = kNoOwnShape;
            segment.myLineSegmentUserId[0] = kNoOwnShape;
        }
        for (CIR_C& circle : geometry.circles) {
            circle.myCircleUserId[0] = kNoOwnShape;
            circle.myLineSegmentUserId[0] = kNoOwnShape;
        }
        geometry.currentLineSegmentsNumber = 0;
        geometry.currentCirclesNumber = 0;
    }
    geometries.count = 0;
    for (CIR_C& circle : circles.entries)
        circle.ResetOwnShapes();
    for (LNS_C& segment : lineSegments.entries)
        segment.ResetOwnShapes();
    circles.count = 0;
    lineSegments.count = 0;
    for (TMAP_C& tileMap : tileMaps.entries) {
        tileMap.currentNewIdsNumber = 0;
        tileMap.currentStaticIdsNumber = 0;
    }
    tileMaps.count = 0;
}

void CollisionResults::AdvanceRectangles()
{
    AdvanceBuffer(rectangles.entries, rectangles.count, rectangles.bufferSize, deltaBuffer);
}

void CollisionResults::AdvanceGeometries()
{
    AdvanceBuffer(geometries.entries, geometries.count, geometries.bufferSize, deltaBuffer);
}

void CollisionResults::AdvanceCircles()
{
    AdvanceBuffer(circles.entries, circles.count, circles.bufferSize, deltaBuffer);
}

void CollisionResults::AdvanceLineSegments()
{
    AdvanceBuffer(lineSegments.entries, lineSegments.count, lineSegments.bufferSize, deltaBuffer);
}

void CollisionResults::AdvanceTileMaps()
{
    AdvanceBuffer(tileMaps.entries, tileMaps.count, tileMaps.bufferSize, deltaBuffer);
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
    CollisionResults read;
    if (!ReadArray(file, BRECT_C::kStreamSize, read.rectangles)
        || !ReadArray(file, DGEO_C::kMinStreamSize, read.geometries)
        || !ReadArray(file, CIR_C::kStreamSize, read.circles)
        || !ReadArray(file, LNS_C::kStreamSize, read.lineSegments)
        || !ReadArray(file, TMAP_C::kMinStreamSize, read.tileMaps))
        return false;
    file.ReadInt32(read.deltaBuffer);
    file.ReadInt32(read.reservedTileMapStep);
    if (file.HasFailed())
        return false;
    if (!IsValidStoredStep(read.deltaBuffer)) {
        file.MarkFailed();
        return false;
    }
    *this = std::move(read);
    return true;
}

} // namespace Collision2D
