/*
 * Keeps one collision layer: moving objects, static circles, static segments and tile maps, each
 * in its own table, plus a grid partition that records which cells each static and each moving
 * object touches. AddObject adopts an object and AddObjectCopy clones a stored one. Both return an
 * id that packs the kind's band plus table position, the layer number and the z collision value.
 * Update runs one step: tile maps update, moving objects are placed in the grid anew, pairs
 * sharing a cell are formed and tested, and then each object meets statics and tile maps and
 * commits its pose. Tested flags, together with lists of the flagged statics, make each static
 * meet an object only once.
 */
#include "collision/CollisionLayer.h"

#include "collision/ClampedTruncation.h"
#include "collision/CollisionObjectId.h"
#include "collision/LayerSegmentChain.h"
#include "collision/MainCollisionObject.h"
#include "math/Classification.h"
#include "math/Trigonometry.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace Collision2D {

namespace {

// The default grid: exactly 6 columns by 4 rows of 100 (it covers 600 by 400,
// not the 640 by 480 it claims).
constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;
constexpr std::int32_t kDefaultRows = 4;
constexpr std::int32_t kDefaultColumns = 6;
constexpr std::int32_t kDefaultCellSize = 100;

// Grid coordinates far beyond any grid, yet safely inside the int range.
constexpr int kFarCell = 1 << 30;

// Converts a coordinate to a cell index through TruncateClamped, bounded to plus or minus kFarCell
// (2^30).
int CellCoordinate(float value)
{
    return TruncateClamped(value, -kFarCell, kFarCell);
}

// The box is closed: a point on a shared border counts as inside both neighbouring cells.
bool InsideBox(const Math::Vector2D& p, float left, float bottom, float size)
{
    return p.x >= left && p.x <= left + size && p.y >= bottom && p.y <= bottom + size;
}

// Only a single meeting point or a collinear overlap counts as touching a border.
bool CrossesOrLiesOn(const Math::LineSegment2D& segment, const Math::LineSegment2D& border)
{
    const unsigned char code = Math::ClassifyLineSegments(segment, border);
    return code == Math::Classification::kOnePoint || code == Math::Classification::kOverlapping;
}

// Whether the segment meets the closed box from low to high on both axes;
// a bound may be the float limit, standing for no bound on that side.
bool MeetsBox(const Math::LineSegment2D& segment, const Math::Vector2D& low, const Math::Vector2D& high)
{
    // Parametric clipping: [enter, leave] starts as the whole segment, t from 0 to 1, and each
    // axis can only narrow it; the segment meets the box while the interval is not empty.
    float enter = 0.0f;
    float leave = 1.0f;
    const auto clip = [&](float start, float end, float lowBound, float highBound) {
        const float delta = end - start;
        // A segment that does not move along this axis meets the slab only if its fixed coordinate
        // lies within the bounds, and the interval is left as it is.
        if (delta == 0.0f)
            return start >= lowBound && start <= highBound;
        // For x running from 0 to 10 against the bounds 2 and 4, a = 0.2 and b = 0.4, which
        // narrows the interval to [0.2, 0.4]. A float-max bound gives a huge or infinite
        // parameter, which never cuts the interval on that side.
        const float a = (lowBound - start) / delta;
        const float b = (highBound - start) / delta;
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        return enter <= leave;
    };
    return clip(segment.a.x, segment.b.x, low.x, high.x) && clip(segment.a.y, segment.b.y, low.y, high.y);
}

// The segment's box meets the rectangle (or a coordinate is NaN).
bool Reaches(const Math::LineSegment2D& segment, const KelRect& rectangle)
{
    // The comparisons are strict, so a segment that only touches an edge of the rectangle still
    // counts as reaching it.
    const bool outside = std::max(segment.a.x, segment.b.x) < rectangle.left
                      || std::min(segment.a.x, segment.b.x) > rectangle.right
                      || std::max(segment.a.y, segment.b.y) < rectangle.bottom
                      || std::min(segment.a.y, segment.b.y) > rectangle.top;
    return !outside;
}

// Sets the static's tested flag and lists it for ClearTestedFlags.
template <typename Shape>
void MarkTested(Shape& shape, std::int32_t tablePosition, std::vector<std::int32_t>& tested)
{
    // The flag and the list must change together, because ClearTestedFlags resets only the statics
    // that are listed.
    shape.SetTested(true);
    tested.push_back(tablePosition);
}

} // namespace

CollisionLayer::CollisionLayer(std::uint8_t layerNumber)
    : layerNumber_(layerNumber)
{
    // The default grid sits at the zero origin.
    partition_.Set({}, kDefaultWidth, kDefaultHeight, kDefaultRows, kDefaultColumns, kDefaultCellSize);
}

CollisionLayer::~CollisionLayer() = default;

void CollisionLayer::SetPartition(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                                  std::int32_t rows, std::int32_t columns, std::int32_t cellSize)
{
    partition_.Set(origin, width, height, rows, columns, cellSize);
}

std::int32_t CollisionLayer::AddObject(MainCollisionObject* object, const Math::Vector2D& position)
{
    // A null object is treated like an unknown kind: nothing is stored and the result is 0.
    if (!object)
        return 0;
    // The kind picks the concrete type for the static_cast, and the layer takes ownership through
    // a unique_ptr. For an unknown kind, ownership is not taken.
    switch (object->GetKind()) {
    case kKindDynamicObject:
        return StoreDynamicObject(std::unique_ptr<DynamicObject>(static_cast<DynamicObject*>(object)), position,
                                  false);
    case kKindStaticCircle:
        return StoreStaticCircle(std::unique_ptr<StaticCollisionCircle>(static_cast<StaticCollisionCircle*>(object)));
    case kKindStaticLineSegment:
        return StoreStaticLineSegment(
            std::unique_ptr<StaticCollisionLineSegment>(static_cast<StaticCollisionLineSegment*>(object)));
    case kKindTileMap:
        return StoreTileMap(std::unique_ptr<TileMap>(static_cast<TileMap*>(object)), position);
    default:
        return 0;
    }
}

// The source is found by its table position in the table of the given kind, and a missing entry
// gives 0. Only moving objects and tile maps receive userData.
std::int32_t CollisionLayer::AddObjectCopy(std::int32_t kind, std::int32_t tablePosition,
                                           const Math::Vector2D& position, void* userData)
{
    switch (kind) {
    case kKindDynamicObject: {
        const DynamicObject* source = dynamicObjects_.Get(tablePosition);
        if (!source)
            return 0;
        // The raw pointer from Clone is adopted right away, so the layer owns the copy.
        auto copy = std::unique_ptr<DynamicObject>(source->Clone());
        copy->SetUserData(userData);
        return StoreDynamicObject(std::move(copy), position, true);
    }
    case kKindStaticCircle: {
        const StaticCollisionCircle* source = staticCircles_.Get(tablePosition);
        return source ? StoreStaticCircle(std::make_unique<StaticCollisionCircle>(*source)) : 0;
    }
    case kKindStaticLineSegment: {
        const StaticCollisionLineSegment* source = staticLineSegments_.Get(tablePosition);
        return source ? StoreStaticLineSegment(std::make_unique<StaticCollisionLineSegment>(*source)) : 0;
    }
    case kKindTileMap: {
        const TileMap* source = tileMaps_.Get(tablePosition);
        if (!source)
            return 0;
        auto copy = std::make_unique<TileMap>(*source);
        copy->SetUserData(userData);
        return StoreTileMap(std::move(copy), position);
    }
    default:
        return 0;
    }
}

std::int32_t CollisionLayer::StoreDynamicObject(std::unique_ptr<DynamicObject> object, const Math::Vector2D& position,
                                                bool setOwnZ)
{
    // The reference is taken before the move, while the unique_ptr still holds the object; the
    // object itself stays alive in the table.
    DynamicObject& stored = *object;
    // This must be read before StoreReusingFree, which may use up the free position it tests for.
    const bool reusing = !dynamicObjects_.GetFreePositions().empty();
    const std::int32_t tablePosition = dynamicObjects_.StoreReusingFree(std::move(object));
    stored.index = tablePosition;
    // A copy stored at a new position also collides with its own z; one that
    // takes a freed position keeps the flags it was cloned with.
    if (setOwnZ && !reusing)
        stored.SetCanCollid(stored.zCollision, 1);
    stored.SetPosition(position);
    return CollisionObjectId::Pack(kDynamicObjectBand + tablePosition, layerNumber_, stored.zCollision);
}

std::int32_t CollisionLayer::StoreStaticCircle(std::unique_ptr<StaticCollisionCircle> circle)
{
    const StaticCollisionCircle& stored = *circle;
    const std::int32_t tablePosition = staticCircles_.Append(std::move(circle));
    // A static that arrives already flagged is listed, so the next ClearTestedFlags resets its
    // flag.
    if (stored.IsTested())
        testedCircles_.push_back(tablePosition);
    // A static without geometry is stored but placed in no cell, so TestStatics never reaches it
    // through the grid.
    if (stored.GetGeometry())
        PlaceStaticCircle(tablePosition, *stored.GetGeometry());
    return CollisionObjectId::Pack(kStaticCircleBand + tablePosition, layerNumber_, stored.GetZCollision());
}

std::int32_t CollisionLayer::StoreStaticLineSegment(std::unique_ptr<StaticCollisionLineSegment> segment)
{
    const StaticCollisionLineSegment& stored = *segment;
    const std::int32_t tablePosition = staticLineSegments_.Append(std::move(segment));
    if (stored.IsTested())
        testedLineSegments_.push_back(tablePosition);
    if (stored.GetGeometry())
        PlaceStaticLineSegment(tablePosition, *stored.GetGeometry());
    return CollisionObjectId::Pack(kStaticLineSegmentBand + tablePosition, layerNumber_, stored.GetZCollision());
}

std::int32_t CollisionLayer::StoreTileMap(std::unique_ptr<TileMap> map, const Math::Vector2D& position)
{
    TileMap& stored = *map;
    // Tile maps get no grid cells: TestTileMaps walks every map, and the map's own rectangle
    // filters them.
    stored.SetPosition(position);
    const std::int32_t tablePosition = tileMaps_.Append(std::move(map));
    return CollisionObjectId::Pack(kTileMapBand + tablePosition, layerNumber_, stored.GetZCollision());
}

void CollisionLayer::PlaceStaticCircle(std::int32_t tablePosition, const Math::Circle2D& circle)
{
    // Only the cells the circumference passes through list the circle: samples
    // one degree apart, rounded to whole units.
    const Math::Vector2D c = circle.center - partition_.GetOrigin();
    const float r = circle.radius;
    const float cell = partition_.GetCellSize();
    bool first = true;
    int previousColumn = 0;
    int previousRow = 0;
    // The angle adds one degree in float at each step until it reaches 2 pi, which gives about 360
    // samples.
    for (float a = 0.0f; static_cast<double>(a) < 6.283185307179586; a += Math::kDegreesToRadians) {
        const Math::SineCosine sc = Math::SinCos(a);
        // Adding 0.5 before CellCoordinate rounds each sample to whole units. With the centre at
        // (50, 50), radius 30 and cell size 100, every sample lies between 20 and 80, so only cell
        // (0, 0) is listed.
        const int x = CellCoordinate(c.x + r * sc.cosine + 0.5f);
        const int y = CellCoordinate(c.y + r * sc.sine + 0.5f);
        const int column = CellCoordinate(static_cast<float>(x) / cell);
        const int row = CellCoordinate(static_cast<float>(y) / cell);
        // Only a change of cell from the previous sample adds an entry. A cell the circumference
        // leaves and later enters again is added a second time.
        if (first || column != previousColumn || row != previousRow)
            partition_.AddStaticCircle(column, row, tablePosition);
        first = false;
        previousColumn = column;
        previousRow = row;
    }
}

// The candidate cells form the range between the cells of the two ends, clamped to the grid. Each
// candidate then gets an exact test: with cell size 100, the ends (50, 20) and (250, 180) give
// columns 0 to 2 and rows 0 to 1, which is six candidates.
void CollisionLayer::PlaceStaticLineSegment(std::int32_t tablePosition, const Math::LineSegment2D& segment)
{
    const Math::Vector2D origin = partition_.GetOrigin();
    const Math::LineSegment2D local(segment.a - origin, segment.b - origin);
    const float cell = partition_.GetCellSize();
    const int columnA = CellCoordinate(local.a.x / cell);
    const int columnB = CellCoordinate(local.b.x / cell);
    const int rowA = CellCoordinate(local.a.y / cell);
    const int rowB = CellCoordinate(local.b.y / cell);
    const int lastColumnOfGrid = partition_.GetColumns() - 1;
    const int lastRowOfGrid = partition_.GetRows() - 1;
    // A grid with no columns or rows lists nothing; returning here also keeps std::clamp from
    // getting a high bound below its low one.
    if (lastColumnOfGrid < 0 || lastRowOfGrid < 0)
        return;
    const int firstColumn = std::clamp(std::min(columnA, columnB), 0, lastColumnOfGrid);
    const int lastColumn = std::clamp(std::max(columnA, columnB), 0, lastColumnOfGrid);
    const int firstRow = std::clamp(std::min(rowA, rowB), 0, lastRowOfGrid);
    const int lastRow = std::clamp(std::max(rowA, rowB), 0, lastRowOfGrid);
    // Whatever lies beyond the grid belongs to its outermost cells, as a
    // point beyond it does: for a segment that reaches out of the grid those
    // cells reach out without bound. A segment within it is placed as ever.
    constexpr float unbounded = std::numeric_limits<float>::max();
    const float gridWidth = static_cast<float>(lastColumnOfGrid + 1) * cell;
    const float gridHeight = static_cast<float>(lastRowOfGrid + 1) * cell;
    const auto inGrid = [&](const Math::Vector2D& p) {
        return p.x >= 0.0f && p.x <= gridWidth && p.y >= 0.0f && p.y <= gridHeight;
    };
    // This is true when either end lies outside the grid's closed extent of 0 to gridWidth by 0 to
    // gridHeight.
    const bool reachesOut = !inGrid(local.a) || !inGrid(local.b);
    for (int i = firstColumn; i <= lastColumn; ++i) {
        for (int j = firstRow; j <= lastRow; ++j) {
            const PartitionCell& box = partition_.GetPartitionCell(i, j);
            const float left = static_cast<float>(i) * cell;
            const float bottom = static_cast<float>(j) * cell;
            // Only outer cells get the unbounded box; an inner cell relies on the end-point and
            // border tests alone.
            const bool reachesOutHere =
                reachesOut && (i == 0 || j == 0 || i == lastColumnOfGrid || j == lastRowOfGrid);
            // Outer sides stretch to float max, so the box of column 0 starts at -max on x.
            const Math::Vector2D low(i == 0 ? -unbounded : left, j == 0 ? -unbounded : bottom);
            const Math::Vector2D high(i == lastColumnOfGrid ? unbounded : left + cell,
                                      j == lastRowOfGrid ? unbounded : bottom + cell);
            // The cell is listed when an end lies in it, when the segment crosses or lies on one
            // of its four stored borders, or, for an outer cell, when it meets the unbounded box.
            if (InsideBox(local.a, left, bottom, cell) || InsideBox(local.b, left, bottom, cell)
                || CrossesOrLiesOn(local, box.topBorder) || CrossesOrLiesOn(local, box.leftBorder)
                || CrossesOrLiesOn(local, box.rightBorder) || CrossesOrLiesOn(local, box.bottomBorder)
                || (reachesOutHere && MeetsBox(local, low, high)))
                partition_.AddStaticLineSegment(i, j, tablePosition);
        }
    }
}

void CollisionLayer::RemoveDynamicObject(std::int32_t tablePosition)
{
    // Only the table entry is removed here. The per-cell loops skip positions whose Get yields
    // null.
    dynamicObjects_.Remove(tablePosition);
}

void CollisionLayer::RemoveStaticCircle(std::int32_t tablePosition)
{
    staticCircles_.Remove(tablePosition);
}

void CollisionLayer::RemoveStaticLineSegment(std::int32_t tablePosition)
{
    staticLineSegments_.Remove(tablePosition);
}

void CollisionLayer::RemoveTileMap(std::int32_t tablePosition)
{
    tileMaps_.Remove(tablePosition);
}

void CollisionLayer::ClearStaticObjects()
{
    staticCircles_.Reset();
    staticLineSegments_.Reset();
    // The grid's static lists and the tested lists are emptied along with the tables, since their
    // positions no longer refer to stored statics.
    partition_.ClearStaticObjects();
    testedCircles_.clear();
    testedLineSegments_.clear();
}

// The order matters. Maps update first, and the moving objects are then placed; FormPairs needs
// every object placed, so it runs between the two passes. Pair tests finish before any object
// calls CommitPose.
void CollisionLayer::Update(float dt)
{
    // Each pass over the objects does all it can for one object while it is
    // at hand: an object's preparation and placing read nothing of the others
    // nor of the tile maps, nor do its static and tile-map tests and its
    // commit, so the results are those of one pass per step.
    tileMaps_.ForEach([dt](std::int32_t, TileMap& map) { map.Update(dt); });
    // The lists of moving objects are rebuilt from scratch each step, while the static lists
    // persist.
    partition_.ClearDynamicObjects();
    dynamicObjects_.ForEach([this](std::int32_t tablePosition, DynamicObject& object) {
        // Placement reads currentFrame and the swept rectangle after PrepareFrame. An object
        // without a current frame stays out of the grid and out of every test this step.
        object.PrepareFrame();
        if (object.currentFrame)
            PlaceDynamicObject(tablePosition, object);
    });
    FormPairs();
    TestPairs();
    dynamicObjects_.ForEach([this](std::int32_t, DynamicObject& object) {
        if (!object.currentFrame)
            return;
        TestStatics(object);
        TestTileMaps(object);
        object.CommitPose();
    });
}

void CollisionLayer::PlaceDynamicObject(std::int32_t tablePosition, DynamicObject& object)
{
    const KelRect& swept = object.sweptBoundingRectangle;
    // The low corner gives the first cell and the high corner the last. Both are stored on the
    // object, so TestStatics walks the same range.
    partition_.GetCell(swept.left, swept.bottom, object.firstCellColumn, object.firstCellRow);
    partition_.GetCell(swept.right, swept.top, object.lastCellColumn, object.lastCellRow);
    for (std::int32_t column = object.firstCellColumn; column <= object.lastCellColumn; ++column) {
        for (std::int32_t row = object.firstCellRow; row <= object.lastCellRow; ++row)
            partition_.AddDynamicObject(column, row, tablePosition);
    }
}

void CollisionLayer::FormPairs()
{
    // Cells without moving objects pair nothing: only the others are walked.
    partition_.ForEachCellWithDynamicObjects([this](const PartitionCell& cell) {
        const IdList& listed = cell.dynamicObjects;
        // Starting m at l + 1 visits each unordered pair in a cell once there; a pair that shares
        // several cells is met in each of them.
        for (std::int32_t l = 0; l < listed.GetCount(); ++l) {
            DynamicObject* a = dynamicObjects_.Get(listed[l]);
            if (!a)
                continue;
            for (std::int32_t m = l + 1; m < listed.GetCount(); ++m) {
                DynamicObject* b = dynamicObjects_.Get(listed[m]);
                // Only A's flag for B's z is consulted.
                if (!b || !a->GetCanCollid(b->zCollision)
                    || !RectanglesOverlap(a->sweptBoundingRectangle, b->sweptBoundingRectangle))
                    continue;
                // Held by the object that moves, else by one tested on idle;
                // two resting objects are not tested.
                if (a->interpolate)
                    a->AddPair(b->index);
                else if (b->interpolate)
                    b->AddPair(a->index);
                else if (a->updateOnIdle)
                    a->AddPair(b->index);
                else if (b->updateOnIdle)
                    b->AddPair(a->index);
            }
        }
    });
}

void CollisionLayer::TestPairs()
{
    dynamicObjects_.ForEach([this](std::int32_t, DynamicObject& a) {
        if (!a.currentFrame)
            return;
        for (std::int32_t k = 0; k < a.pairCount; ++k) {
            DynamicObject* b = dynamicObjects_.Get(a.pairs[static_cast<std::size_t>(k)]);
            if (!b)
                continue;
            // Type 0 on A's side, or type 1 against a type-0 B, compares bounding rectangles only.
            // Two type-1 objects use CollideDynamic, and any other combination does nothing.
            if (a.collisionType == 0 || (a.collisionType == 1 && b->collisionType == 0))
                a.CollideBoundingRectangles(*b, layerNumber_);
            else if (a.collisionType == 1)
                a.CollideDynamic(*b, layerNumber_);
        }
    });
}

void CollisionLayer::TestStatics(DynamicObject& object)
{
    // An object that neither interpolates nor updates on idle is not tested against statics.
    if (!object.interpolate && !object.updateOnIdle)
        return;
    // The flags are cleared per object, so each object can meet every static once.
    ClearTestedFlags();
    // Each static is met at most once per object, whatever cells it shares.
    const bool testShapes = object.collisionType != 0;
    const bool sweeping = testShapes && object.interpolate;
    const std::uint8_t layer = layerNumber_;
    // A segment beyond the reach would be swept without a contact: it is
    // passed over, and when the last sweep was one of those, the object is
    // left as that sweep would leave it. The reach is worked out at the first
    // segment to sweep: most objects share no cell with one.
    KelRect reach;
    std::optional<bool> hasReach;
    // The chain is built once per object and passed to every interpolated segment test.
    const LayerSegmentChain chain(partition_, staticLineSegments_, object);
    bool lastSweepPassedOver = false;
    for (std::int32_t column = object.firstCellColumn; column <= object.lastCellColumn; ++column) {
        for (std::int32_t row = object.firstCellRow; row <= object.lastCellRow; ++row) {
            // The object's cell range is checked cell by cell, because it may extend past the
            // grid.
            if (!partition_.HasCell(column, row))
                continue;
            const PartitionCell& cell = partition_.GetPartitionCell(column, row);
            for (std::int32_t tablePosition : cell.staticCircles) {
                StaticCollisionCircle* circle = staticCircles_.Get(tablePosition);
                if (!circle || circle->IsTested() || !object.GetCanCollid(circle->GetZCollision()))
                    continue;
                if (sweeping) {
                    object.CollideStaticCircleInterpolated(*circle, layer);
                    // A swept circle with geometry cancels a pending pass-over; a circle without
                    // geometry leaves the flag as it was.
                    lastSweepPassedOver = lastSweepPassedOver && !circle->GetGeometry();
                } else if (testShapes) {
                    object.CollideStaticCircle(*circle, layer);
                }
                MarkTested(*circle, tablePosition, testedCircles_);
            }
            for (std::int32_t tablePosition : cell.staticLineSegments) {
                StaticCollisionLineSegment* segment = staticLineSegments_.Get(tablePosition);
                if (!segment || segment->IsTested() || !object.GetCanCollid(segment->GetZCollision()))
                    continue;
                const Math::LineSegment2D* geometry = segment->GetGeometry();
                if (sweeping && geometry && !hasReach)
                    hasReach = object.GetStaticSegmentReach(reach);
                // With a reach whose right edge is 10, a segment running from x 20 to x 30 is
                // passed over, and the flag is set.
                if (sweeping && geometry && *hasReach && !Reaches(*geometry, reach)) {
                    lastSweepPassedOver = true;
                } else if (sweeping) {
                    object.CollideStaticLineSegmentInterpolated(*segment, layer, &chain);
                    lastSweepPassedOver = lastSweepPassedOver && !geometry;
                } else if (testShapes) {
                    object.CollideStaticLineSegment(*segment, layer);
                }
                MarkTested(*segment, tablePosition, testedLineSegments_);
            }
        }
    }
    // This is done only when the last static that could be swept was passed over rather than
    // swept.
    if (lastSweepPassedOver)
        object.LeaveContactFreeSweep();
}

void CollisionLayer::ClearTestedFlags()
{
    // Only the listed statics can have their flag set: clearing them clears
    // every flag, at a cost in proportion to what the last object met rather
    // than to the layer's statics.
    for (const std::int32_t tablePosition : testedCircles_) {
        if (StaticCollisionCircle* circle = staticCircles_.Get(tablePosition))
            circle->SetTested(false);
    }
    for (const std::int32_t tablePosition : testedLineSegments_) {
        if (StaticCollisionLineSegment* segment = staticLineSegments_.Get(tablePosition))
            segment->SetTested(false);
    }
    // The lists are emptied only after every listed flag is reset, so no flagged static is left
    // unlisted.
    testedCircles_.clear();
    testedLineSegments_.clear();
}

// Rebuilds both lists from the flags themselves by scanning every static, so the lists agree with
// the flags whatever set them; the cost is in proportion to the layer's statics.
void CollisionLayer::FindTestedStatics()
{
    testedCircles_.clear();
    testedLineSegments_.clear();
    staticCircles_.ForEach([this](std::int32_t tablePosition, const StaticCollisionCircle& circle) {
        if (circle.IsTested())
            testedCircles_.push_back(tablePosition);
    });
    staticLineSegments_.ForEach([this](std::int32_t tablePosition, const StaticCollisionLineSegment& segment) {
        if (segment.IsTested())
            testedLineSegments_.push_back(tablePosition);
    });
}

void CollisionLayer::TestTileMaps(DynamicObject& object)
{
    // Moving or not, and whatever its collision type.
    tileMaps_.ForEach([&](std::int32_t, TileMap& map) {
        // The z check comes first; a map is collided only when its current rectangle overlaps the
        // object's swept one, and map.Collide does the detailed work.
        if (object.GetCanCollid(map.GetZCollision())
            && RectanglesOverlap(map.GetCurrentBoundingRectangle(), object.sweptBoundingRectangle))
            map.Collide(object, layerNumber_);
    });
}

} // namespace Collision2D
