/*
 * Saves a layer as one record and reads it back: the free positions of all four tables, then their
 * entries, then the serial counter, layer number, rectangle, point and grid. Read builds each part
 * in a local and checks it as it goes, so a short or bad record returns false and leaves the
 * layer's tables, fields and grid as they were. Only after the grid passes its checks are all
 * parts moved in together and the tested-static lists rebuilt from the new tables.
 */
#include "collision/CollisionLayer.h"

#include "collision/EngineSettings.h"
#include "collision/FiniteValues.h"
#include "core/File.h"


namespace Collision2D {

namespace {

// Smallest stored record of each kind, for the count checks.
constexpr int kMinDynamicObjectRecord = 458;
constexpr int kMinStaticCircleRecord = 30;
constexpr int kMinStaticLineSegmentRecord = 34;

// Statics and tile maps check their own records.
constexpr auto kAnyRecord = [](std::int32_t, const auto&) { return true; };

} // namespace

void CollisionLayer::Write(Core::File& file) const
{
    // The free positions of all four tables come before any entries, and Read expects exactly this
    // order.
    dynamicObjects_.WriteFreePositions(file);
    staticCircles_.WriteFreePositions(file);
    staticLineSegments_.WriteFreePositions(file);
    tileMaps_.WriteFreePositions(file);
    // Entries follow in the same table order as the free positions.
    dynamicObjects_.WriteEntries(file);
    staticCircles_.WriteEntries(file);
    staticLineSegments_.WriteEntries(file);
    tileMaps_.WriteEntries(file);
    // The serial counter is stored as a single byte ahead of the layer number; Read restores it
    // only once the whole record has passed.
    file.WriteByte(layerSerialCounter);
    file.WriteByte(layerNumber_);
    layerRectangle.Write(file);
    Math::WriteVector2D(file, layerPoint);
    // The grid goes last; Read rejects it unless it has at least one row and one column and a
    // finite, positive cell size.
    partition_.Write(file);
}

bool CollisionLayer::Read(Core::File& file)
{
    // Free lists are read into locals so that a failure at any table leaves the layer's own tables
    // untouched.
    LayerTable<DynamicObject>::FreePositions freeMoving;
    LayerTable<StaticCollisionCircle>::FreePositions freeCircles;
    LayerTable<StaticCollisionLineSegment>::FreePositions freeSegments;
    LayerTable<TileMap>::FreePositions freeTileMaps;
    if (!LayerTable<DynamicObject>::ReadFreePositions(file, freeMoving)
        || !LayerTable<StaticCollisionCircle>::ReadFreePositions(file, freeCircles)
        || !LayerTable<StaticCollisionLineSegment>::ReadFreePositions(file, freeSegments)
        || !LayerTable<TileMap>::ReadFreePositions(file, freeTileMaps))
        return false;

    // A moving object's index is its table position: results and partner
    // lists name objects by it.
    LayerTable<DynamicObject> moving{kDynamicObjectTableStep};
    LayerTable<StaticCollisionCircle> circles{kStaticTableStep};
    LayerTable<StaticCollisionLineSegment> segments{kStaticTableStep};
    LayerTable<TileMap> tileMaps{kStaticTableStep};
    // A moving object is accepted only when its stored index equals its table position: an entry
    // at position 3 carrying index 4 fails the whole read.
    if (!moving.ReadEntries(file, std::move(freeMoving), kMinDynamicObjectRecord,
                            [](std::int32_t position, const DynamicObject& object) { return object.index == position; })
        || !circles.ReadEntries(file, std::move(freeCircles), kMinStaticCircleRecord, kAnyRecord)
        || !segments.ReadEntries(file, std::move(freeSegments), kMinStaticLineSegmentRecord, kAnyRecord)
        || !tileMaps.ReadEntries(file, std::move(freeTileMaps), TileMap::kMinStreamSize, kAnyRecord))
        return false;

    std::uint8_t counter = 0;
    std::uint8_t number = 0;
    KelRect rectangle;
    Math::Vector2D point;
    LayerPartition partition;
    // These reads are not checked one by one; the single HasFailed test below catches a failure in
    // any of them.
    file.ReadByte(counter);
    file.ReadByte(number);
    rectangle.Read(file);
    Math::ReadVector2D(file, point);
    if (file.HasFailed() || !partition.Read(file))
        return false;
    // Objects are placed in the grid by dividing by its cell size.
    if (partition.GetRows() < 1 || partition.GetColumns() < 1 || !IsFinite(partition.GetCellSize())
        || partition.GetCellSize() <= 0.0f) {
        // Marking the file failed makes a bad grid look to the caller like any other failed read.
        file.MarkFailed();
        return false;
    }

    // Reached only after every part has been read and checked, so the layer is replaced as a whole
    // or not at all.
    dynamicObjects_ = std::move(moving);
    staticCircles_ = std::move(circles);
    staticLineSegments_ = std::move(segments);
    tileMaps_ = std::move(tileMaps);
    layerSerialCounter = counter;
    layerNumber_ = number;
    layerRectangle = rectangle;
    layerPoint = point;
    partition_ = std::move(partition);
    // The old tested lists name positions in the replaced tables, so they are rebuilt from the
    // flags stored in the new ones.
    FindTestedStatics();
    return true;
}

} // namespace Collision2D
