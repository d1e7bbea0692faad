#pragma once

#include "collision/PartitionCell.h"
#include "math/Vector2D.h"

#include <algorithm>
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
    // Empties the moving-object list of every cell that holds one, at a cost
    // in proportion to those cells, not to the grid.
    void ClearDynamicObjects();
    // Appends the index, duplicates allowed; cells outside the grid are ignored.
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index);
    // Calls visit(cell) for every cell whose moving-object list may be
    // non-empty, in grid order (column by column, rows within a column), as
    // a walk over the whole grid would meet them.
    template <typename Visit>
    void ForEachCellWithDynamicObjects(Visit visit)
    {
        std::sort(dynamicCells_.begin(), dynamicCells_.end());
        for (const std::size_t index : dynamicCells_)
            visit(static_cast<const PartitionCell&>(cells_[index]));
    }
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
    // Lists every cell that holds moving objects in dynamicCells_.
    void FindCellsWithDynamicObjects();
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
    // Cells given a moving object since their lists were last emptied, each
    // once (flagged in hasDynamicCell_), so a frame touches only those.
    std::vector<std::size_t> dynamicCells_;
    std::vector<std::uint8_t> hasDynamicCell_;
};

} // namespace Collision2D
