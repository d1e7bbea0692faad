#pragma once

#include "collision/PartitionCell.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// A uniform grid of square cells over a layer. Each cell lists the moving
// objects, static circles and static segments that touch it, so the layer
// tests only objects that share a cell.
class LayerPartition
{
public:
    // Frees the old cells and builds columns x rows empty ones. Counts below 1
    // become 1: a layer always has somewhere to put its objects.
    void Set(const Math::Vector2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
             std::int32_t columns, std::int32_t cellSize);

    // Cell of a point, clamped into the grid; (0, 0) for NaN coordinates and
    // for a grid without cells.
    void GetCell(float x, float y, std::int32_t& column, std::int32_t& row) const;

    bool HasCell(std::int32_t column, std::int32_t row) const;
    // The cell at (column, row); the caller passes a cell of the grid.
    PartitionCell& GetPartitionCell(std::int32_t column, std::int32_t row);
    const PartitionCell& GetPartitionCell(std::int32_t column, std::int32_t row) const;

    void ClearDynamicObjects(std::int32_t column, std::int32_t row);
    // Appends the index, duplicates allowed; cells outside the grid are ignored.
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index);
    // Clamp the cell into the grid and list the index once.
    void AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t index);
    void AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index);
    // Empties every cell's static lists.
    void ClearStaticObjects();

    void Write(Core::File& file) const;
    // Replaces the grid only when the whole record was read and checked.
    bool Read(Core::File& file);

    const Math::Vector2D& GetOrigin() const { return origin_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetRows() const { return rows_; }
    std::int32_t GetColumns() const { return columns_; }
    float GetCellSize() const { return cellSize_; }

private:
    void ClampCell(std::int32_t& column, std::int32_t& row) const;
    std::size_t CellIndex(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
    }

    Math::Vector2D origin_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    float cellSize_ = 0.0f;
    // Column by column, rows within a column.
    std::vector<PartitionCell> cells_;
};

} // namespace Collision2D
