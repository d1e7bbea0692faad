#pragma once

#include "collision/Cell.h"
#include "collision/KelRect.h"
#include "collision/MainCollisionObject.h"
#include "collision/Tile.h"
#include "core/Base.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObject;
class TMAP_C;
struct TileMapContent;

// Largest tile-map file read.
inline constexpr std::int64_t kMaximumTileMapFileSize = 16 * 1024 * 1024;

// A collision object made of a grid of square cells, each empty or showing an
// animated tile. Moving objects of its layer are tested against its used
// cells once per frame, by their rectangle or by their hot spots, and learn
// which cells they touch and which they have just entered, from which side.
//
// Cell (column, row) covers [column D, (column + 1) D) by [row D, (row + 1) D)
// from position, D being the dimension; y grows upward.
class TileMap : public Core::Base, public MainCollisionObject
{
public:
    // Stored size of a map without tiles or cells.
    static constexpr int kMinStreamSize = 61;

    // Kind 6, the next serial number, no cells.
    TileMap();
    // The source's settings, sizes, placement and owner, a new serial number,
    // and as many tiles and cells, all empty: the tile content is not copied.
    TileMap(const TileMap& source);
    TileMap& operator=(const TileMap&) = delete;
    ~TileMap() override;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Loads a tile-map text file (an engine path). False, the map unchanged,
    // when the file cannot be read, is larger than 16 MiB or is malformed.
    bool ReadInformation(const std::string& fileName);
    // Takes parsed content: the grid, the tiles and the used cells.
    void Load(TileMapContent content);

    // position := point - center, unless that is not finite (the stream
    // refuses it): then nothing changes.
    void SetPosition(const Math::Vector2D& point);
    // Moves the pivot without moving the map: position + center stays put.
    void SetCenter(const Math::Vector2D& point);
    // Animates the tiles and places the bounding rectangle at the position.
    void Update(float dt);
    // Tests the object against the used cells, by its rectangle or its hot
    // spots as the object chooses, and commits its current tile-map record
    // when anything was recorded. A map without cells records nothing.
    void Collide(DynamicObject& object, std::uint8_t layer);

    // The id of the used neighbour of the point's cell in a direction: 1 up,
    // 2 down, 3 left, 4 right, 5 up-right, 6 down-right, 7 up-left, 8
    // down-left; 255 for none.
    std::int32_t GetCollidedCellId(const Math::Vector2D& point, std::int32_t direction) const;
    // Ids of the used cells under the edges of the object's rectangle at its
    // new pose that face a direction (1 top, 2 bottom, 3 left, 4 right; 5 to 8
    // two edges and their corner cell).
    std::vector<std::int32_t> GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object,
                                                                      std::int32_t direction) const;
    // The used neighbours of the object's hot spots at its new pose, in
    // hot-spot order.
    std::vector<std::int32_t> GetCollidedCellsIDWithHotSpots(const DynamicObject& object,
                                                             std::int32_t direction) const;

    // Null outside the grid.
    Cell* GetCell(std::int32_t column, std::int32_t row);
    const Cell* GetCell(std::int32_t column, std::int32_t row) const;
    // False outside the grid.
    bool GetCellUsed(std::int32_t column, std::int32_t row) const;
    // Null for an index outside the tiles.
    Tile* GetTile(std::int32_t index);

    std::int32_t GetSerialNumber() const { return serialNumber_; }
    std::uint8_t GetZCollision() const { return zCollision_; }
    // Stored unchanged.
    void SetZCollision(std::uint8_t z) { zCollision_ = z; }
    // Relative to the position.
    const KelRect& GetBoundingRectangle() const { return boundingRectangle_; }
    // A rectangle that is not finite changes nothing.
    void SetBoundingRectangle(const KelRect& rectangle);
    // In the world; recomputed by every update.
    const KelRect& GetCurrentBoundingRectangle() const { return currentBoundingRectangle_; }
    void SetCurrentBoundingRectangle(const KelRect& rectangle) { currentBoundingRectangle_ = rectangle; }
    const Math::Vector2D& GetPosition() const { return position_; }
    const Math::Vector2D& GetCenter() const { return center_; }
    std::int32_t GetDimension() const { return dimension_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetRows() const { return rows_; }
    std::int32_t GetColumns() const { return columns_; }
    std::int32_t GetTileCount() const { return static_cast<std::int32_t>(tiles_.size()); }

    // The tile-map record; the centre is not stored.
    void Write(Core::File& file) const;
    // Also restores the engine-wide tile-map serial counter. Nothing changes
    // unless the whole record was read and checked; the centre becomes (0, 0)
    // and the current rectangle waits for the next update.
    bool Read(Core::File& file);

private:
    // Cells along one edge of a rectangle, in cell coordinates.
    struct CellBox
    {
        int left;
        int right;
        int top;
        int bottom;
    };

    bool HasCells() const { return columns_ > 0 && rows_ > 0 && dimension_ > 0 && !cells_.empty(); }
    CellBox ToCells(const KelRect& world) const;
    // Calls visit(column, row) for every used cell of the grid on the line of
    // a side (1 right column, 2 left column, 3 top row, 6 bottom row): the
    // fixed column or row from fixed, the range from range.
    template <typename Visit>
    void ScanSide(std::int32_t side, const CellBox& fixed, const CellBox& range, Visit visit) const;
    void CollideBoundingRectangle(const DynamicObject& object, TMAP_C& record) const;
    void CollideHotSpots(const DynamicObject& object, TMAP_C& record) const;
    std::size_t CellIndex(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
    }

    std::vector<Tile> tiles_;
    KelRect currentBoundingRectangle_;
    std::int32_t serialNumber_;
    KelRect boundingRectangle_;
    Math::Vector2D position_;
    Math::Vector2D center_;
    std::uint8_t zCollision_ = 0;
    std::int32_t dimension_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    // Column by column, rows within a column.
    std::vector<Cell> cells_;
};

} // namespace Collision2D
