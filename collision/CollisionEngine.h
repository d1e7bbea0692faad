#pragma once

#include "collision/CollisionLayer.h"
#include "collision/KelRect.h"
#include "core/Base.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionResults;
class DynamicObject;
class MainCollisionObject;

// Smallest cell of a partition grid set through the engine.
inline constexpr std::int32_t kMinimumCellSize = 50;

// Entry point of the collision engine: owns the layers, hands out one id per
// stored object and forwards every id-based request to its layer and object.
// Ids whose layer bits or index name nothing are answered with null, false, 0
// or nothing. Main thread only.
class CollisionEngine : public Core::Base
{
public:
    CollisionEngine();
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    ~CollisionEngine() override;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Appends a layer numbered by the layer serial counter; returns its index.
    std::int32_t AddLayer();
    // Every layer in list order; objects of different layers never meet.
    void Update(float dt);
    // Cells of at least 50; rows = height / cell + 1, columns = width / cell + 1.
    void SetLayerPartition(std::int32_t layerIndex, const Math::Vector2D& origin, std::int32_t width,
                           std::int32_t height, std::int32_t cellSize);

    // The layer owns the object from then on; 0, leaving it with the caller,
    // when the layer (low 8 bits) or the object's kind is not stored.
    std::int32_t AddObject(MainCollisionObject* object, std::int32_t layerIndex, const Math::Vector2D& position);
    std::int32_t AddObjectCopy(std::int32_t id, const Math::Vector2D& position, void* userData);
    void RemoveObject(std::int32_t id);
    void ClearStaticObjects(std::int32_t layerIndex);

    CollisionResults* GetDynamicObjectResults(std::int32_t id) const;
    // Any record of any kind this frame.
    bool ObjectInCollision(std::int32_t id) const;
    void SetObjectPosition(std::int32_t id, const Math::Vector2D& point);
    void SetObjectOldPosition(std::int32_t id, const Math::Vector2D& point);
    void SetObjectOrientation(std::int32_t id, float degrees);
    void SetObjectOldOrientation(std::int32_t id, float degrees);
    void SetObjectCenter(std::int32_t id, const Math::Vector2D& point);
    MainCollisionObject* GetObject(std::int32_t id) const;
    DynamicObject* GetDynamicObject(std::int32_t id) const;
    TileMap* GetTileMap(std::int32_t id) const;
    // 1 when an object took the z (a moving object stores 255 as 254), else 0.
    std::int32_t SetObjectZCollision(std::int32_t id, std::uint8_t z);
    // The z bits of the id, not the object's current z.
    std::int32_t GetObjectZCollision(std::int32_t id) const;
    // A moving object's current frame rectangle (replaced again by its next
    // frame preparation); a tile map's current rectangle (recomputed by its
    // next update).
    void SetObjectBoundingRectangle(std::int32_t id, const KelRect& rectangle);
    // A moving object's frame rectangle (local, flip applied) and its
    // rectangle at the new pose (world); a tile map's rectangle relative to
    // its position and its current one (world); a zero rectangle for other
    // ids.
    KelRect GetObjectBoundingRectangle(std::int32_t id) const;
    KelRect GetCurrentObjectBoundingRectangle(std::int32_t id) const;

    // Destroys every layer and object; the serial counters start again.
    void Reset();

    // The layer count, then every layer's record.
    void Write(Core::File& file) const;
    // Reads new layers and, only when the whole record was read and checked,
    // replaces the engine's layers with them, as if it had been reset first;
    // the serial counters continue from the stored ones. On failure (the
    // file failed) the layers, the serial counters and the sub-step bound are
    // those before the call.
    bool Read(Core::File& file);

    std::int32_t GetLayerCount() const { return static_cast<std::int32_t>(layers_.size()); }
    // Null for an index outside the list.
    CollisionLayer* GetLayer(std::int32_t layerIndex) const;

private:
    // What an id names: its layer, kind and table position; no layer when the
    // id names nothing.
    struct Target
    {
        CollisionLayer* layer = nullptr;
        std::int32_t kind = kKindUnset;
        std::int32_t position = 0;
    };
    Target Locate(std::int32_t id) const;

    std::vector<std::unique_ptr<CollisionLayer>> layers_;
};

} // namespace Collision2D
