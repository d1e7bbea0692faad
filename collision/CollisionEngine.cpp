/*
 * Routes every id-based request of the collision engine to a layer and an object slot. Locate
 * unpacks an id into layer bits and an index, picks the layer by list position and maps the index
 * through descending band bases to a kind and a table position. The public getters and setters
 * then dispatch on that kind, answering null, 0 or nothing for ids that name no stored object. The
 * engine owns its layers through unique pointers, while the serial counters and
 * MaximumInterpolationValue live outside it and are changed by AddLayer, Reset and Read.
 */
#include "collision/CollisionEngine.h"

#include "collision/CollisionObjectId.h"
#include "collision/DynamicObject.h"
#include "collision/EngineSettings.h"
#include "collision/MainCollisionObject.h"
#include "core/File.h"

#include <algorithm>

namespace Collision2D {

namespace {

// Band bases from the highest down, with the kind each band holds (unset for
// the reserved bands, whose ids name nothing). An index belongs to the first
// band whose base it reaches.
struct Band
{
    // Lowest index of the band; an index equal to it gives position 0, which names nothing.
    std::int32_t base;
    std::int32_t kind;
};

// Order matters: Locate stops at the first base an index reaches, so the bases must run from
// highest to lowest or a high index would land in a lower band.
constexpr Band kBands[] = {
    {kDynamicObjectBand, kKindDynamicObject},
    {kTileMapBand, kKindTileMap},
    {kReservedKind5Band, kKindUnset},
    {kReservedKind4Band, kKindUnset},
    {kStaticLineSegmentBand, kKindStaticLineSegment},
    {kStaticCircleBand, kKindStaticCircle},
};

// Layers an engine record may hold: layer numbers are 8-bit.
constexpr std::int32_t kMaximumStoredLayers = 256;

// The engine-wide values a read may change, to put back after a failure.
struct EngineValues
{
    // These default initializers copy the current values when the object is built, so declaring
    // one takes the snapshot.
    std::int32_t maximumInterpolationValue = MaximumInterpolationValue;
    std::uint8_t layerCounter = layerSerialCounter;
    std::int32_t circleCounter = staticCircleSerialCounter;
    std::int32_t segmentCounter = staticLineSegmentSerialCounter;
    std::int32_t tileMapCounter = tileMapSerialCounter;

    void Restore() const
    {
        MaximumInterpolationValue = maximumInterpolationValue;
        layerSerialCounter = layerCounter;
        staticCircleSerialCounter = circleCounter;
        staticLineSegmentSerialCounter = segmentCounter;
        tileMapSerialCounter = tileMapCounter;
    }
};

} // namespace

CollisionEngine::CollisionEngine() = default;

CollisionEngine::~CollisionEngine()
{
    Reset();
}

// The new layer takes the counter's value before the increment; the returned index is its list
// position, which is what layer arguments and an id's layer bits select.
std::int32_t CollisionEngine::AddLayer()
{
    layers_.push_back(std::make_unique<CollisionLayer>(layerSerialCounter++));
    return GetLayerCount() - 1;
}

void CollisionEngine::Update(float dt)
{
    for (const auto& layer : layers_)
        layer->Update(dt);
}

void CollisionEngine::SetLayerPartition(std::int32_t layerIndex, const Math::Vector2D& origin, std::int32_t width,
                                        std::int32_t height, std::int32_t cellSize)
{
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer)
        return;
    // Cell sizes below 50, including zero and negatives, become 50, so the divisions never divide
    // by zero. Example: width 1000, height 600 and cellSize 30 give cell 50, 13 rows and 21
    // columns.
    const std::int32_t cell = std::max(cellSize, kMinimumCellSize);
    layer->SetPartition(origin, width, height, height / cell + 1, width / cell + 1, cell);
}

std::int32_t CollisionEngine::AddObject(MainCollisionObject* object, std::int32_t layerIndex,
                                        const Math::Vector2D& position)
{
    // Only the low 8 bits choose the layer: 257 selects layer 1 and -1 selects 255.
    CollisionLayer* layer = GetLayer(layerIndex & 0xFF);
    return layer ? layer->AddObject(object, position) : 0;
}

std::int32_t CollisionEngine::AddObjectCopy(std::int32_t id, const Math::Vector2D& position, void* userData)
{
    // The copy goes into the layer the id names and takes the kind and table position of the
    // object it names; an id naming nothing yields 0.
    const Target target = Locate(id);
    return target.layer ? target.layer->AddObjectCopy(target.kind, target.position, position, userData) : 0;
}

void CollisionEngine::RemoveObject(std::int32_t id)
{
    const Target target = Locate(id);
    if (!target.layer)
        return;
    // Each kind has its own removal. An unset kind never reaches this switch with a layer, because
    // Locate leaves the layer null for it.
    switch (target.kind) {
    case kKindDynamicObject:
        target.layer->RemoveDynamicObject(target.position);
        break;
    case kKindStaticCircle:
        target.layer->RemoveStaticCircle(target.position);
        break;
    case kKindStaticLineSegment:
        target.layer->RemoveStaticLineSegment(target.position);
        break;
    case kKindTileMap:
        target.layer->RemoveTileMap(target.position);
        break;
    default:
        break;
    }
}

void CollisionEngine::ClearStaticObjects(std::int32_t layerIndex)
{
    if (CollisionLayer* layer = GetLayer(layerIndex))
        layer->ClearStaticObjects();
}

CollisionResults* CollisionEngine::GetDynamicObjectResults(std::int32_t id) const
{
    // The returned pointer refers to a member of the object, so it is valid only while the object
    // stays in its layer.
    DynamicObject* object = GetDynamicObject(id);
    return object ? &object->collisionResults : nullptr;
}

bool CollisionEngine::ObjectInCollision(std::int32_t id) const
{
    const CollisionResults* results = GetDynamicObjectResults(id);
    return results && results->HasAny();
}

void CollisionEngine::SetObjectPosition(std::int32_t id, const Math::Vector2D& point)
{
    // An id names a single kind, so at most one branch runs; ids of static circles and segments
    // are ignored.
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetPosition(point);
    else if (TileMap* map = GetTileMap(id))
        map->SetPosition(point);
}

void CollisionEngine::SetObjectOldPosition(std::int32_t id, const Math::Vector2D& point)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldPosition(point);
}

void CollisionEngine::SetObjectOrientation(std::int32_t id, float degrees)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOrientation(degrees);
}

void CollisionEngine::SetObjectOldOrientation(std::int32_t id, float degrees)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldOrientation(degrees);
}

void CollisionEngine::SetObjectCenter(std::int32_t id, const Math::Vector2D& point)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetCenter(point);
    else if (TileMap* map = GetTileMap(id))
        map->SetCenter(point);
}

MainCollisionObject* CollisionEngine::GetObject(std::int32_t id) const
{
    const Target target = Locate(id);
    if (!target.layer)
        return nullptr;
    switch (target.kind) {
    case kKindDynamicObject:
        return target.layer->GetDynamicObject(target.position);
    case kKindStaticCircle:
        return target.layer->GetStaticCircle(target.position);
    case kKindStaticLineSegment:
        return target.layer->GetStaticLineSegment(target.position);
    case kKindTileMap:
        return target.layer->GetTileMap(target.position);
    default:
        return nullptr;
    }
}

DynamicObject* CollisionEngine::GetDynamicObject(std::int32_t id) const
{
    const Target target = Locate(id);
    if (!target.layer || target.kind != kKindDynamicObject)
        return nullptr;
    return target.layer->GetDynamicObject(target.position);
}

TileMap* CollisionEngine::GetTileMap(std::int32_t id) const
{
    const Target target = Locate(id);
    if (!target.layer || target.kind != kKindTileMap)
        return nullptr;
    return target.layer->GetTileMap(target.position);
}

// Each branch fetches the object by its position and reports 1 only when the layer returned one;
// the id itself keeps its old z bits.
std::int32_t CollisionEngine::SetObjectZCollision(std::int32_t id, std::uint8_t z)
{
    const Target target = Locate(id);
    if (!target.layer)
        return 0;
    if (target.kind == kKindDynamicObject) {
        if (DynamicObject* object = target.layer->GetDynamicObject(target.position)) {
            object->SetZCollision(z);
            return 1;
        }
    } else if (target.kind == kKindStaticCircle) {
        if (StaticCollisionCircle* circle = target.layer->GetStaticCircle(target.position)) {
            circle->SetZCollision(z);
            return 1;
        }
    } else if (target.kind == kKindStaticLineSegment) {
        if (StaticCollisionLineSegment* segment = target.layer->GetStaticLineSegment(target.position)) {
            segment->SetZCollision(z);
            return 1;
        }
    } else if (target.kind == kKindTileMap) {
        if (TileMap* map = target.layer->GetTileMap(target.position)) {
            map->SetZCollision(z);
            return 1;
        }
    }
    return 0;
}

std::int32_t CollisionEngine::GetObjectZCollision(std::int32_t id) const
{
    // Decodes only the id, so after SetObjectZCollision the same id still reports the z it was
    // issued with.
    return CollisionObjectId::Unpack(id).z;
}

void CollisionEngine::SetObjectBoundingRectangle(std::int32_t id, const KelRect& rectangle)
{
    // A moving object's rectangle is assigned directly, while a tile map goes through its setter
    // for the current rectangle.
    if (DynamicObject* object = GetDynamicObject(id))
        object->boundingRectangle = rectangle;
    else if (TileMap* map = GetTileMap(id))
        map->SetCurrentBoundingRectangle(rectangle);
}

KelRect CollisionEngine::GetObjectBoundingRectangle(std::int32_t id) const
{
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->boundingRectangle;
    const TileMap* map = GetTileMap(id);
    return map ? map->GetBoundingRectangle() : KelRect();
}

KelRect CollisionEngine::GetCurrentObjectBoundingRectangle(std::int32_t id) const
{
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->currentBoundingRectangle;
    const TileMap* map = GetTileMap(id);
    return map ? map->GetCurrentBoundingRectangle() : KelRect();
}

void CollisionEngine::Reset()
{
    // The destructor runs this too, so destroying an engine also starts the serial counters again.
    layers_.clear();
    ResetSerialCounters();
}

void CollisionEngine::Write(Core::File& file) const
{
    file.WriteInt32(GetLayerCount());
    for (const auto& layer : layers_)
        layer->Write(file);
}

bool CollisionEngine::Read(Core::File& file)
{
    // The snapshot is taken before ResetSerialCounters, so a failure puts back the caller's
    // counters, not the reset ones.
    const EngineValues before;
    // As after a reset: counters the stream does not carry start again.
    ResetSerialCounters();
    // Every failure path marks the file failed and restores the snapshot. layers_ is untouched
    // until the final move, so the old layers survive as well.
    const auto fail = [&] {
        file.MarkFailed();
        before.Restore();
        return false;
    };
    std::int32_t count = 0;
    // The count is checked before any layer is built: a negative count, more than 256 layers, or a
    // count CheckCount rejects for the layer's minimum record size all fail.
    if (!file.ReadInt32(count) || count < 0 || count > kMaximumStoredLayers
        || !file.CheckCount(count, CollisionLayer::kMinStreamSize))
        return fail();
    std::vector<std::unique_ptr<CollisionLayer>> read;
    for (std::int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<CollisionLayer>(0);
        // Ids carry the layer number and find the layer by its position.
        if (!layer->Read(file) || layer->GetLayerNumber() != i)
            return fail();
        read.push_back(std::move(layer));
    }
    // Move-assigning the new list destroys the previous layers and their objects only now, after
    // every layer has been read and checked.
    layers_ = std::move(read);
    return true;
}

CollisionLayer* CollisionEngine::GetLayer(std::int32_t layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= GetLayerCount())
        return nullptr;
    return layers_[static_cast<std::size_t>(layerIndex)].get();
}

CollisionEngine::Target CollisionEngine::Locate(std::int32_t id) const
{
    // Example: an index three past kStaticCircleBand and below every higher base skips the higher
    // bands and yields static circle position 3. An index exactly at a base, in a reserved band or
    // below every base yields a target with no layer.
    const CollisionObjectId parts = CollisionObjectId::Unpack(id);
    Target target;
    CollisionLayer* layer = GetLayer(parts.layer);
    // The layer is checked before the bands, so a layer that does not exist makes any index name
    // nothing.
    if (!layer)
        return target;
    for (const Band& band : kBands) {
        if (parts.index < band.base)
            continue;
        const std::int32_t position = parts.index - band.base;
        if (band.kind == kKindUnset || position == 0)
            return target;
        target.layer = layer;
        target.kind = band.kind;
        target.position = position;
        return target;
    }
    return target;
}

} // namespace Collision2D
