/*
 * Collides dynamic objects with a grid of cells, each used cell pointing at one of the map's
 * tiles, and answers which cell ids lie next to an object. The grid starts at position_ in world
 * units, and cell (c, r) covers c to c + 1 times dimension_ from there. Collide turns an object's
 * move into new and static entries of its current tile-map record, from the edges of its bounding
 * rectangle or from its hot spots. Load and Read build the grid, and Write and Read share one
 * field order.
 */
#include "collision/TileMap.h"

#include "collision/ClampedTruncation.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionObjectId.h"
#include "collision/DynamicObject.h"
#include "collision/EngineSettings.h"
#include "collision/FiniteValues.h"
#include "collision/TileMapParser.h"
#include "core/File.h"
#include "core/NativePath.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Collision2D {

namespace {

// Cell coordinates far beyond any grid, yet safely inside the int range, so
// a far or damaged pose still truncates to a defined value.
constexpr int kFarCell = 1 << 30;

// The result may lie outside the grid; callers clip it to the grid or let GetCell refuse it.
int CellCoordinate(float value)
{
    return TruncateClamped(value, -kFarCell, kFarCell);
}

// Sides of the cell border an object crossed, and their normals: 1 left
// border (moving right), 2 right border, 3 bottom border (moving up), 6 top
// border, 4, 5, 7 and 8 the corners; 0 for a static hot spot.
constexpr Math::Vector2D kSideNormals[] = {
    {0.0f, 0.0f},   {-1.0f, 0.0f}, {1.0f, 0.0f},  {0.0f, -1.0f}, {-1.0f, -1.0f},
    {1.0f, -1.0f},  {0.0f, 1.0f},  {-1.0f, 1.0f}, {1.0f, 1.0f},
};

// Sides are named for the object's leading edge: kSideRight (1) is a move right that meets a
// cell's left border, normal (-1, 0); kSideTop is 3 and kSideBottom 6, so a horizontal side plus a
// vertical one gives the move case index.
constexpr std::int32_t kSideRight = 1;
constexpr std::int32_t kSideLeft = 2;
constexpr std::int32_t kSideTop = 3;
constexpr std::int32_t kSideBottom = 6;

// What bounding-rectangle mode records per move (horizontal 0, 1 right, 2
// left, plus vertical 0, 3 up, 6 down): the sides whose line holds new
// entries, with the range of their line taken from the old rectangle for a
// corner move, then the edges of the new rectangle whose cells become static
// entries. Zeros end the lists.
struct MoveCase
{
    std::int32_t newSides[2];
    bool rangeFromOld;
    std::int32_t staticSides[4];
};

// Indexed by horizontal plus vertical case. Example: right and up is 1 + 3 = 4, giving new entries
// on the new rectangle's right column and top row, ranged over the old rectangle's rows and
// columns, and static entries on its left column and bottom row.
constexpr MoveCase kMoveCases[9] = {
    {{0, 0}, false, {kSideBottom, kSideTop, kSideLeft, kSideRight}},
    {{kSideRight, 0}, false, {kSideTop, kSideLeft, kSideBottom, 0}},
    {{kSideLeft, 0}, false, {kSideTop, kSideRight, kSideBottom, 0}},
    {{kSideTop, 0}, false, {kSideRight, kSideLeft, kSideBottom, 0}},
    {{kSideRight, kSideTop}, true, {kSideLeft, kSideBottom, 0, 0}},
    {{kSideLeft, kSideTop}, true, {kSideRight, kSideBottom, 0, 0}},
    {{kSideBottom, 0}, false, {kSideTop, kSideLeft, kSideRight, 0}},
    {{kSideRight, kSideBottom}, true, {kSideTop, kSideLeft, 0, 0}},
    {{kSideLeft, kSideBottom}, true, {kSideTop, kSideRight, 0, 0}},
};

// Neighbours by direction 1 to 8.
struct Step
{
    int column;
    int row;
};

// Offsets to the neighbouring cell: 1 up (row + 1), 2 down, 3 left, 4 right, 5 right-up, 6
// right-down, 7 left-up, 8 left-down; entry 0 is unused.
constexpr Step kDirections[] = {
    {0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
};

// The edges the rectangle listing reads per direction: one or two sides and,
// for two, the cell where they meet once more.
struct Listing
{
    std::int32_t sides[2];
};

constexpr Listing kListings[] = {
    {{0, 0}},
    {{kSideTop, 0}},
    {{kSideBottom, 0}},
    {{kSideLeft, 0}},
    {{kSideRight, 0}},
    {{kSideTop, kSideRight}},
    {{kSideBottom, kSideRight}},
    {{kSideTop, kSideLeft}},
    {{kSideBottom, kSideLeft}},
};

float Times(std::int32_t cells, std::int32_t dimension)
{
    // The product is formed in 64 bits: a clamped cell such as 2^30 times a dimension of 32 would
    // overflow int32.
    return static_cast<float>(static_cast<std::int64_t>(cells) * dimension);
}

// The hot spots of the object's current frame that have world positions.
std::size_t HotSpotCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
    return std::min({object.currentFrame->hotSpots.size(), object.oldHotSpots.size(),
                     object.currentHotSpots.size()});
}

} // namespace

void TileMap::SetPosition(const Math::Vector2D& point)
{
    // Stored relative to the centre, so position_ is where cell (0, 0) begins; a non-finite result
    // is ignored and the old position is kept.
    if (IsFinite(point - center_))
        position_ = point - center_;
}

void TileMap::SetBoundingRectangle(const KelRect& rectangle)
{
    if (IsFinite(rectangle))
        boundingRectangle_ = rectangle;
}

TileMap::TileMap()
    : MainCollisionObject(kKindTileMap)
    , serialNumber_(tileMapSerialCounter++)
{
}

TileMap::TileMap(const TileMap& source)
    : Core::Base()
    , MainCollisionObject(source)
    , tiles_(source.tiles_.size())
    , serialNumber_(tileMapSerialCounter++)
    , boundingRectangle_(source.boundingRectangle_)
    , position_(source.position_)
    , center_(source.center_)
    , zCollision_(source.zCollision_)
    , dimension_(source.dimension_)
    , width_(source.width_)
    , height_(source.height_)
    , rows_(source.rows_)
    , columns_(source.columns_)
    , cells_(source.cells_.size())
{
}

TileMap::~TileMap() = default;

bool TileMap::ReadInformation(const std::string& fileName)
{
    std::string bytes;
    TileMapContent content;
    // The file is read, up to kMaximumTileMapFileSize bytes, and parsed whole before anything
    // changes, so a failed read or parse leaves the map as it was.
    if (!Core::ReadRegularFile(Core::NativePath(fileName), bytes, kMaximumTileMapFileSize) ||
        !ParseTileMap(bytes, content))
        return false;
    Load(std::move(content));
    return true;
}

void TileMap::Load(TileMapContent content)
{
    // The tiles are moved in first because the cells below keep pointers into this vector, so it
    // must not be resized afterwards.
    tiles_ = std::move(content.tiles);
    columns_ = content.columns;
    rows_ = content.rows;
    dimension_ = content.dimension;
    width_ = dimension_ * columns_;
    height_ = dimension_ * rows_;
    // Every cell starts unused and without a tile; only the parser's used cells get one.
    cells_ = std::vector<Cell>(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    for (const TileMapCellEntry& entry : content.usedCells) {
        Cell& cell = cells_[CellIndex(entry.column, entry.row)];
        cell.isUsed = true;
        cell.MyTile = &tiles_[static_cast<std::size_t>(entry.tileIndex)];
        cell.myTileIndex = entry.tileIndex;
    }
}

void TileMap::SetCenter(const Math::Vector2D& point)
{
    // Keeps position_ + center_ (the point last given to SetPosition) fixed and moves the grid so
    // the new centre sits there: with centre (0, 0) and position (100, 50), SetCenter((10, 10))
    // makes position_ (90, 40).
    position_ = position_ + center_ - point;
    center_ = point;
}

void TileMap::Update(float dt)
{
    for (Tile& tile : tiles_)
        tile.Update(dt);
    currentBoundingRectangle_ = KelRect(boundingRectangle_.top + position_.y, boundingRectangle_.left + position_.x,
                                        boundingRectangle_.right + position_.x,
                                        boundingRectangle_.bottom + position_.y);
}

Cell* TileMap::GetCell(std::int32_t column, std::int32_t row)
{
    return const_cast<Cell*>(static_cast<const TileMap&>(*this).GetCell(column, row));
}

const Cell* TileMap::GetCell(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_ || cells_.empty())
        return nullptr;
    return &cells_[CellIndex(column, row)];
}

bool TileMap::GetCellUsed(std::int32_t column, std::int32_t row) const
{
    const Cell* cell = GetCell(column, row);
    return cell && cell->isUsed;
}

Tile* TileMap::GetTile(std::int32_t index)
{
    if (index < 0 || index >= GetTileCount())
        return nullptr;
    return &tiles_[static_cast<std::size_t>(index)];
}

TileMap::CellBox TileMap::ToCells(const KelRect& world) const
{
    const float d = static_cast<float>(dimension_);
    // Each edge is converted on its own, so the box may reach past the grid on any side; with
    // dimension 32 and position_ at 0, a left edge at 70 lies in column 2.
    return {CellCoordinate((world.left - position_.x) / d), CellCoordinate((world.right - position_.x) / d),
            CellCoordinate((world.top - position_.y) / d), CellCoordinate((world.bottom - position_.y) / d)};
}

template <typename Visit>
void TileMap::ScanSide(std::int32_t side, const CellBox& fixed, const CellBox& range, Visit visit) const
{
    // Ranges are cut to the grid before looping: cells outside it are never
    // reported, and a far object must not loop over them.
    if (side == kSideRight || side == kSideLeft) {
        const int column = side == kSideRight ? fixed.right : fixed.left;
        if (column < 0 || column >= columns_)
            return;
        // Rows run from bottom up to top, so a range whose bottom exceeds its top visits nothing.
        for (int row = std::max(range.bottom, 0); row <= std::min(range.top, rows_ - 1); ++row) {
            if (GetCellUsed(column, row))
                visit(column, row);
        }
    } else {
        const int row = side == kSideTop ? fixed.top : fixed.bottom;
        if (row < 0 || row >= rows_)
            return;
        for (int column = std::max(range.left, 0); column <= std::min(range.right, columns_ - 1); ++column) {
            if (GetCellUsed(column, row))
                visit(column, row);
        }
    }
}

void TileMap::Collide(DynamicObject& object, std::uint8_t layer)
{
    if (!HasCells())
        return;
    CollisionResults& results = object.collisionResults;
    TMAP_C& record = results.tileMaps.Current();
    // Set even when nothing is found; in that case the record is neither given an id nor advanced
    // below.
    record.otherUserData = userData;
    if (object.boundingRectangleCheckingTileMap)
        CollideBoundingRectangle(object, record);
    else
        CollideHotSpots(object, record);
    if (record.currentNewIdsNumber == 0 && record.currentStaticIdsNumber == 0)
        return;
    record.id = CollisionObjectId::Pack(kTileMapBand + serialNumber_, layer, zCollision_);
    results.AdvanceTileMaps();
}

void TileMap::CollideBoundingRectangle(const DynamicObject& object, TMAP_C& record) const
{
    const KelRect& now = object.currentBoundingRectangle;
    const CellBox before = ToCells(object.oldBoundingRectangle);
    const CellBox after = ToCells(now);
    // A rectangle that grows on both sides counts as moving right, or up, because the first
    // comparison wins.
    const int horizontal = before.right < after.right ? 1 : (after.left < before.left ? 2 : 0);
    const int vertical = before.top < after.top ? 3 : (after.bottom < before.bottom ? 6 : 0);
    const MoveCase& move = kMoveCases[horizontal + vertical];

    // Where the object would stand with its new rectangle against the
    // entered border.
    const Math::Vector2D& at = object.position;
    const float offLeft = now.left - at.x;
    const float offRight = now.right - at.x;
    const float offTop = now.top - at.y;
    const float offBottom = now.bottom - at.y;
    const auto contact = [&](std::int32_t side, int column, int row) -> Math::Vector2D {
        switch (side) {
        case kSideRight:
            // Example: dimension 32 and position_ 0, so column 5 starts at x 160; an object at x
            // 150 whose right edge is 15 to its right would stand at 145 with that edge on the
            // border.
            return {Times(column, dimension_) + position_.x - offRight, at.y};
        case kSideLeft:
            return {Times(column + 1, dimension_) + position_.x - offLeft, at.y};
        case kSideTop:
            return {at.x, Times(row, dimension_) + position_.y - offTop};
        default:
            return {at.x, Times(row + 1, dimension_) + position_.y - offBottom};
        }
    };

    for (std::int32_t side : move.newSides) {
        if (side == 0)
            break;
        // For a corner move, each new side is scanned only over the rows or columns the old
        // rectangle spanned.
        ScanSide(side, after, move.rangeFromOld ? before : after, [&](int column, int row) {
            TMAP_DATA entry;
            entry.id = static_cast<std::uint8_t>(GetCell(column, row)->Id());
            entry.cellX = column;
            entry.cellY = row;
            entry.collisionSide = side;
            entry.position = contact(side, column, row);
            entry.normal = kSideNormals[side];
            record.AddNewEntry(entry);
        });
    }
    for (std::int32_t side : move.staticSides) {
        if (side == 0)
            break;
        ScanSide(side, after, after, [&](int column, int row) {
            record.AddStaticEntry(static_cast<std::uint8_t>(GetCell(column, row)->Id()), column, row, side, 0);
        });
    }
}

void TileMap::CollideHotSpots(const DynamicObject& object, TMAP_C& record) const
{
    const float d = static_cast<float>(dimension_);
    const auto clampedCell = [&](const Math::Vector2D& p, int& column, int& row) {
        // Unlike CellCoordinate, hot spots are clamped into the grid, so a hot spot off the map
        // counts as lying in a border cell.
        column = TruncateClamped((p.x - position_.x) / d, 0, columns_ - 1);
        row = TruncateClamped((p.y - position_.y) / d, 0, rows_ - 1);
    };
    const Math::Vector2D& from = object.oldPosition;
    const Math::Vector2D& to = object.position;
    const Math::Vector2D travel = to - from;
    // The path's slope, when it has a usable one.
    const float slope = travel.x != 0.0f ? travel.y / travel.x : 0.0f;
    // A travel so short that the slope overflows to infinity also counts as having no slope.
    const bool sloped = travel.x != 0.0f && std::isfinite(slope);

    const std::size_t count = HotSpotCount(object);
    for (std::size_t i = 0; i < count; ++i) {
        const auto spot = static_cast<std::int32_t>(i);
        // The hot spot's offset from the object: every position reported is where the object
        // stands when this hot spot reaches the border.
        const Math::Vector2D offset = object.currentHotSpots[i] - to;
        int c0 = 0;
        int r0 = 0;
        int c1 = 0;
        int r1 = 0;
        clampedCell(object.oldHotSpots[i], c0, r0);
        clampedCell(object.currentHotSpots[i], c1, r1);
        // Same encoding as kMoveCases: 1 right, 2 left, plus 3 up, 6 down, so 4, 5, 7 and 8 are
        // diagonal moves past a cell corner.
        const int moveCase = (c0 < c1 ? 1 : (c1 < c0 ? 2 : 0)) + (r0 < r1 ? 3 : (r1 < r0 ? 6 : 0));

        const auto add = [&](int column, int row, std::int32_t side, const Math::Vector2D& position) {
            // An unused cell adds nothing, so either or both of a corner crossing's two entries
            // may be missing.
            if (!GetCellUsed(column, row))
                return;
            TMAP_DATA entry;
            entry.id = static_cast<std::uint8_t>(GetCell(column, row)->Id());
            entry.cellX = column;
            entry.cellY = row;
            entry.collisionSide = side;
            entry.hotSpotIndex = spot;
            entry.position = position;
            entry.normal = kSideNormals[side];
            entry.zAngle = object.oldOrientation;
            record.AddNewEntry(entry);
        };

        switch (moveCase) {
        case 0:
            // A hot spot that stays in its cell gives a static entry with side 0, and only when
            // that cell is used.
            if (GetCellUsed(c1, r1))
                record.AddStaticEntry(static_cast<std::uint8_t>(GetCell(c1, r1)->Id()), c1, r1, 0, spot);
            continue;
        case 1:
            // A straight move reports the entered cell with the move case as its side; x is where
            // the object puts the hot spot on the cell's left border, and y stays the new one.
            add(c1, r1, moveCase, {Times(c1, dimension_) + position_.x - offset.x, to.y});
            continue;
        case 2:
            add(c1, r1, moveCase, {Times(c1 + 1, dimension_) + position_.x - offset.x, to.y});
            continue;
        case 3:
            add(c1, r1, moveCase, {to.x, Times(r1, dimension_) + position_.y - offset.y});
            continue;
        case 6:
            add(c1, r1, moveCase, {to.x, Times(r1 + 1, dimension_) + position_.y - offset.y});
            continue;
        default:
            break;
        }

        // A corner: the entered cell's corner, where the object stands when
        // its hot spot reaches it, tells which border the hot spot crossed
        // first (the side of the object's path it lies on).
        const bool right = moveCase == 4 || moveCase == 7;
        const bool up = moveCase == 4 || moveCase == 5;
        const Math::Vector2D corner(Times(right ? c1 : c1 + 1, dimension_) + position_.x - offset.x,
                                    Times(up ? r1 : r1 + 1, dimension_) + position_.y - offset.y);
        // The sign of the corner against the path: positive when it lies to the right of the
        // travel, with x right and y up. Zero means the path runs through the corner, which is
        // reported once with the corner's side and normal.
        const float s = travel.y * (corner.x - from.x) - travel.x * (corner.y - from.y);
        const std::int32_t horizontalSide = right ? kSideRight : kSideLeft;
        const std::int32_t verticalSide = up ? kSideTop : kSideBottom;
        if (s == 0.0f) {
            add(c1, r1, moveCase, corner);
            continue;
        }
        // Crossing points on the object's path. Without travel along the axis
        // a crossing would divide by (the object only turned, or moved
        // straight), the object's new coordinate stands in.
        const float yAtBorder = sloped ? from.y + slope * (corner.x - from.x) : to.y;
        const float xAtBorder = sloped && slope != 0.0f ? from.x + (corner.y - from.y) / slope : to.x;
        // Example for case 4: from (0, 0) to (10, 10) with the corner at (6, 4), s = 60 - 40 = 20
        // > 0. The path crosses y = 4 first, at x 4, so (c0, r1) gets a kSideTop entry at (4, 4),
        // then (c1, r1) a kSideRight entry at (6, 6).
        const bool verticalFirst = (moveCase == 4 || moveCase == 8) ? s < 0.0f : s > 0.0f;
        if (verticalFirst) {
            // The first entry is the cell reached by crossing only the first border: new column
            // and old row here, old column and new row in the other branch.
            add(c1, r0, horizontalSide, {corner.x, yAtBorder});
            add(c1, r1, verticalSide, {xAtBorder, corner.y});
        } else {
            add(c0, r1, verticalSide, {xAtBorder, corner.y});
            add(c1, r1, horizontalSide, {corner.x, yAtBorder});
        }
    }
}

std::int32_t TileMap::GetCollidedCellId(const Math::Vector2D& point, std::int32_t direction) const
{
    if (direction < 1 || direction > 8 || !HasCells())
        return kNoTileId;
    const float d = static_cast<float>(dimension_);
    // The neighbour of the cell holding the point, by kDirections; a neighbour outside the grid
    // answers kNoTileId.
    const Step& step = kDirections[direction];
    const Cell* cell = GetCell(CellCoordinate((point.x - position_.x) / d) + step.column,
                               CellCoordinate((point.y - position_.y) / d) + step.row);
    return cell && cell->isUsed ? cell->Id() : kNoTileId;
}

std::vector<std::int32_t> TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object,
                                                                         std::int32_t direction) const
{
    std::vector<std::int32_t> ids;
    if (direction < 1 || direction > 8 || !HasCells())
        return ids;
    const CellBox box = ToCells(object.currentBoundingRectangle);
    const Listing& listing = kListings[direction];
    for (std::int32_t side : listing.sides) {
        if (side != 0)
            ScanSide(side, box, box, [&](int column, int row) { ids.push_back(GetCell(column, row)->Id()); });
    }
    if (listing.sides[1] != 0) {
        // The column comes from the second side and the row from the first: direction 5 (top,
        // right) reads the box's top-right cell.
        const int column = listing.sides[1] == kSideRight ? box.right : box.left;
        const int row = listing.sides[0] == kSideTop ? box.top : box.bottom;
        if (GetCellUsed(column, row))
            ids.push_back(GetCell(column, row)->Id());
    }
    return ids;
}

std::vector<std::int32_t> TileMap::GetCollidedCellsIDWithHotSpots(const DynamicObject& object,
                                                                std::int32_t direction) const
{
    std::vector<std::int32_t> ids;
    const std::size_t count = object.currentFrame
        ? std::min(object.currentFrame->hotSpots.size(), object.currentHotSpots.size())
        : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t id = GetCollidedCellId(object.currentHotSpots[i], direction);
        // A used cell whose id is 255 is dropped, the same as a missing one.
        if (id != kNoTileId)
            ids.push_back(id);
    }
    return ids;
}

void TileMap::Write(Core::File& file) const
{
    WriteKind(file);
    // The shared serial counter is stored with each map and Read sets it back, so serial numbers
    // continue from the file's value.
    file.WriteInt32(tileMapSerialCounter);
    file.WriteInt32(serialNumber_);
    boundingRectangle_.Write(file);
    // position_ is stored with the centre already taken out; Read sets the centre to zero, so the
    // grid lands where it was.
    Math::WriteVector2D(file, position_);
    file.WriteByte(zCollision_);
    file.WriteInt32(dimension_);
    file.WriteInt32(width_);
    file.WriteInt32(height_);
    file.WriteInt32(rows_);
    file.WriteInt32(columns_);
    file.WriteInt32(GetTileCount());
    for (const Tile& tile : tiles_)
        tile.Write(file);
    for (const Cell& cell : cells_) {
        file.WriteInt32(cell.myTileIndex);
        file.WriteBool(cell.isUsed);
    }
}

bool TileMap::Read(Core::File& file)
{
    // Everything is read into locals and checked; the map changes only once the whole record,
    // every tile and every cell has been read.
    MainCollisionObject part;
    std::int32_t counter = 0;
    std::int32_t serial = 0;
    KelRect rectangle;
    Math::Vector2D position;
    std::uint8_t z = 0;
    std::int32_t dimension = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t tileCount = 0;
    if (!part.ReadKind(file, kKindTileMap))
        return false;
    file.ReadInt32(counter);
    file.ReadInt32(serial);
    rectangle.Read(file);
    Math::ReadVector2D(file, position);
    file.ReadByte(z);
    file.ReadInt32(dimension);
    file.ReadInt32(width);
    file.ReadInt32(height);
    file.ReadInt32(rows);
    file.ReadInt32(columns);
    file.ReadInt32(tileCount);
    if (file.HasFailed())
        return false;
    // A map that was never loaded stores every size as 0; one with cells
    // needs a dimension to find them by.
    const std::int64_t cellCount = static_cast<std::int64_t>(columns) * rows;
    if (counter < 1 || columns < 0 || rows < 0 || (cellCount > 0 && dimension < 1) || tileCount < 0
        || !AreFinite(rectangle, position)) {
        file.MarkFailed();
        return false;
    }
    if (!file.CheckCount(tileCount, Tile::kMinStreamSize))
        return false;
    std::vector<Tile> tiles(static_cast<std::size_t>(tileCount));
    for (Tile& tile : tiles) {
        if (!tile.Read(file))
            return false;
    }
    // A tile index and a used flag per cell.
    if (!file.CheckCount(cellCount, 5))
        return false;
    std::vector<Cell> cells(static_cast<std::size_t>(cellCount));
    for (Cell& cell : cells) {
        file.ReadInt32(cell.myTileIndex);
        file.ReadBool(cell.isUsed);
        if (file.HasFailed())
            return false;
        // -1 marks a cell without a tile; any other index must name one of the tiles just read.
        if (cell.myTileIndex < -1 || cell.myTileIndex >= tileCount) {
            file.MarkFailed();
            return false;
        }
        if (cell.myTileIndex >= 0)
            cell.MyTile = &tiles[static_cast<std::size_t>(cell.myTileIndex)];
    }

    static_cast<MainCollisionObject&>(*this) = part;
    tileMapSerialCounter = counter;
    serialNumber_ = serial;
    boundingRectangle_ = rectangle;
    // Cleared until the next Update recomputes it from the new position.
    currentBoundingRectangle_ = KelRect();
    position_ = position;
    center_ = Math::Vector2D();
    zCollision_ = z;
    dimension_ = dimension;
    width_ = width;
    height_ = height;
    rows_ = rows;
    columns_ = columns;
    tiles_ = std::move(tiles);
    cells_ = std::move(cells);
    return true;
}

} // namespace Collision2D
