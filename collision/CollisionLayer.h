#pragma once

#include "collision/DynamicObject.h"
#include "collision/KelRect.h"
#include "collision/LayerPartition.h"
#include "collision/LayerTable.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "collision/TileMap.h"
#include "core/Base.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class MainCollisionObject;

// Growth steps of the layer tables.
inline constexpr std::int32_t kDynamicObjectTableStep = 25;
inline constexpr std::int32_t kStaticTableStep = 10;

// One independent collision space: owns the moving objects, static shapes and
// tile maps added to it, spreads them over a uniform grid and, once per frame,
// lets the pair, static and tile tests write the results of the objects that
// share a cell or a map.
class CollisionLayer : public Core::Base
{
public:
    // A new layer has the default grid: 6 columns by 4 rows of 100 from (0, 0).
    explicit CollisionLayer(std::uint8_t layerNumber);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    ~CollisionLayer() override;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Rebuilds the grid empty: set it before adding statics.
    void SetPartition(const Math::Vector2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                      std::int32_t columns, std::int32_t cellSize);

    // Stores the object by its kind and owns it from then on; returns its id,
    // or 0 (the object stays with the caller) for a kind the layer does not
    // store. A moving object is placed at position - center.
    std::int32_t AddObject(MainCollisionObject* object, const Math::Vector2D& position);
    // A copy of the object at a table position of the given kind; 0 when that
    // position holds nothing.
    std::int32_t AddObjectCopy(std::int32_t kind, std::int32_t tablePosition, const Math::Vector2D& position,
                               void* userData);
    void RemoveDynamicObject(std::int32_t tablePosition);
    void RemoveStaticCircle(std::int32_t tablePosition);
    void RemoveStaticLineSegment(std::int32_t tablePosition);
    void RemoveTileMap(std::int32_t tablePosition);
    // Destroys every static and leaves empty static tables and cell lists, so
    // a later update, save or add still works.
    void ClearStaticObjects();

    // The frame: prepare the moving objects, animate the tile maps, place
    // the objects in the grid, pair those that share a cell, test the pairs,
    // the statics and the tile maps, commit the poses. dt is the frame time in
    // seconds.
    void Update(float dt);

    // The layer record: free lists, tables, counters, rectangle, point, grid.
    void Write(Core::File& file) const;
    // Replaces the whole layer only when the record was read and checked.
    // The engine-wide counters and sub-step bound the records carry are set
    // as they are read; the caller restores them after a failure.
    bool Read(Core::File& file);
    // Smallest layer record: empty free lists and tables and a one-cell grid.
    static constexpr int kMinStreamSize = 190;

    DynamicObject* GetDynamicObject(std::int32_t tablePosition) const { return dynamicObjects_.Get(tablePosition); }
    StaticCollisionCircle* GetStaticCircle(std::int32_t tablePosition) const { return staticCircles_.Get(tablePosition); }
    StaticCollisionLineSegment* GetStaticLineSegment(std::int32_t tablePosition) const
    {
        return staticLineSegments_.Get(tablePosition);
    }
    TileMap* GetTileMap(std::int32_t tablePosition) const { return tileMaps_.Get(tablePosition); }
    // Next table positions (1 when none was ever added).
    std::int32_t GetCirclesNumber() const { return staticCircles_.GetNext(); }
    std::int32_t GetLineSegmentsNumber() const { return staticLineSegments_.GetNext(); }

    const LayerTable<DynamicObject>& GetDynamicObjects() const { return dynamicObjects_; }
    const LayerTable<StaticCollisionCircle>& GetStaticCircles() const { return staticCircles_; }
    const LayerTable<StaticCollisionLineSegment>& GetStaticLineSegments() const { return staticLineSegments_; }
    const LayerTable<TileMap>& GetTileMaps() const { return tileMaps_; }
    LayerPartition& GetPartition() { return partition_; }
    const LayerPartition& GetPartition() const { return partition_; }
    std::uint8_t GetLayerNumber() const { return layerNumber_; }

    // Kept and saved with the layer; the frame does not use them.
    KelRect layerRectangle;
    Math::Vector2D layerPoint;

private:
    std::int32_t StoreDynamicObject(std::unique_ptr<DynamicObject> object, const Math::Vector2D& position,
                                    bool setOwnZ);
    std::int32_t StoreStaticCircle(std::unique_ptr<StaticCollisionCircle> circle);
    std::int32_t StoreStaticLineSegment(std::unique_ptr<StaticCollisionLineSegment> segment);
    std::int32_t StoreTileMap(std::unique_ptr<TileMap> map, const Math::Vector2D& position);
    void PlaceStaticCircle(std::int32_t tablePosition, const Math::Circle2D& circle);
    void PlaceStaticLineSegment(std::int32_t tablePosition, const Math::LineSegment2D& segment);

    // Lists the prepared object in the cells its swept rectangle covers.
    void PlaceDynamicObject(std::int32_t tablePosition, DynamicObject& object);
    void FormPairs();
    void TestPairs();
    void TestStatics(DynamicObject& object);
    // Clears the tested flags of the statics the last object met.
    void ClearTestedFlags();
    // Lists the statics whose flag is set, after the tables were replaced.
    void FindTestedStatics();
    void TestTileMaps(DynamicObject& object);

    LayerTable<DynamicObject> dynamicObjects_{kDynamicObjectTableStep};
    LayerTable<StaticCollisionCircle> staticCircles_{kStaticTableStep};
    LayerTable<StaticCollisionLineSegment> staticLineSegments_{kStaticTableStep};
    LayerTable<TileMap> tileMaps_{kStaticTableStep};
    std::uint8_t layerNumber_;
    LayerPartition partition_;
    // Table positions of every static whose tested flag may be set.
    std::vector<std::int32_t> testedCircles_;
    std::vector<std::int32_t> testedLineSegments_;
};

} // namespace Collision2D
