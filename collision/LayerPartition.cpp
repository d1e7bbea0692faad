/*
 * Divides a layer into a grid of square cells, each holding index lists of dynamic objects, static
 * circles and static line segments. Set rebuilds the grid, and GetCell maps a world point to a
 * cell clamped into the grid. Each newly occupied cell is recorded in dynamicCells_, with
 * hasDynamicCell_ preventing repeats, so clearing dynamics only visits those cells. Statics are
 * added at clamped coordinates and removed all at once. Write and Read stream a header followed by
 * every cell, and Read rebuilds the occupied-cell list from what it loaded.
 */
#include "collision/LayerPartition.h"

#include "collision/ClampedTruncation.h"
#include "core/File.h"

#include <algorithm>

namespace Collision2D {

void LayerPartition::Set(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                         std::int32_t rows, std::int32_t columns, std::int32_t cellSize)
{
    cells_.clear();
    origin_ = origin;
    width_ = width;
    height_ = height;
    // Keeps at least one row and one column, so a request for zero still yields a 1 by 1 grid.
    rows_ = std::max(rows, 1);
    columns_ = std::max(columns, 1);
    cellSize_ = static_cast<float>(cellSize);
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    dynamicCells_.clear();
    // The grid starts with no occupied cells, and the flag array matches cells_ in size.
    hasDynamicCell_.assign(cells_.size(), 0);
    // Borders are measured from the world origin; origin is not added.
    const float s = cellSize_;
    // With cellSize 32, for example, cell (1, 0) spans x 32 to 64 and y 0 to 32. Its borders run
    // clockwise with y up: top left to right, right downward, bottom right to left, left upward.
    for (std::int32_t i = 0; i < columns_; ++i) {
        for (std::int32_t j = 0; j < rows_; ++j) {
            PartitionCell& cell = cells_[CellIndex(i, j)];
            const float x0 = static_cast<float>(i) * s;
            const float x1 = static_cast<float>(i + 1) * s;
            const float y0 = static_cast<float>(j) * s;
            const float y1 = static_cast<float>(j + 1) * s;
            cell.topBorder = Math::LineSegment2D({x0, y1}, {x1, y1});
            cell.leftBorder = Math::LineSegment2D({x0, y0}, {x0, y1});
            cell.rightBorder = Math::LineSegment2D({x1, y1}, {x1, y0});
            cell.bottomBorder = Math::LineSegment2D({x1, y0}, {x0, y0});
        }
    }
}

void LayerPartition::GetCell(float x, float y, std::int32_t& column, std::int32_t& row) const
{
    // With no grid, every point maps to cell (0, 0).
    if (cells_.empty()) {
        column = 0;
        row = 0;
        return;
    }
    // The offset from the origin is divided by the cell size and limited to the grid's columns.
    // For example, origin x 0, size 32 and x = 70 give 2.1875.
    column = TruncateClamped((x - origin_.x) / cellSize_, 0, columns_ - 1);
    row = TruncateClamped((y - origin_.y) / cellSize_, 0, rows_ - 1);
}

bool LayerPartition::HasCell(std::int32_t column, std::int32_t row) const
{
    // The empty check also rejects a grid read from a stream with zero rows and columns.
    return column >= 0 && column < columns_ && row >= 0 && row < rows_ && !cells_.empty();
}

PartitionCell& LayerPartition::GetPartitionCell(std::int32_t column, std::int32_t row)
{
    // There is no bounds check, so callers must pass a cell for which HasCell holds.
    return cells_[CellIndex(column, row)];
}

const PartitionCell& LayerPartition::GetPartitionCell(std::int32_t column, std::int32_t row) const
{
    return cells_[CellIndex(column, row)];
}

void LayerPartition::ClearDynamicObjects(std::int32_t column, std::int32_t row)
{
    if (HasCell(column, row))
        GetPartitionCell(column, row).dynamicObjects.Clear();
}

void LayerPartition::ClearDynamicObjects()
{
    // Only cells recorded since the last clear are visited, not the whole grid.
    for (const std::size_t index : dynamicCells_) {
        cells_[index].dynamicObjects.Clear();
        hasDynamicCell_[index] = 0;
    }
    dynamicCells_.clear();
}

void LayerPartition::AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index)
{
    if (!HasCell(column, row))
        return;
    const std::size_t cell = CellIndex(column, row);
    // Unlike the static lists, this Add does not skip an index already present.
    cells_[cell].dynamicObjects.Add(index);
    // The flag keeps a cell from entering dynamicCells_ twice when several objects land in it.
    if (!hasDynamicCell_[cell]) {
        hasDynamicCell_[cell] = 1;
        dynamicCells_.push_back(cell);
    }
}

void LayerPartition::FindCellsWithDynamicObjects()
{
    // Rebuilds the occupied-cell bookkeeping from the cells' own lists, which is needed after Read
    // replaces cells_.
    dynamicCells_.clear();
    hasDynamicCell_.assign(cells_.size(), 0);
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        if (cells_[index].dynamicObjects.GetCount() > 0) {
            hasDynamicCell_[index] = 1;
            dynamicCells_.push_back(index);
        }
    }
}

void LayerPartition::ClampCell(std::int32_t& column, std::int32_t& row) const
{
    if (column >= columns_)
        column = columns_ - 1;
    if (column < 0)
        column = 0;
    if (row >= rows_)
        row = rows_ - 1;
    if (row < 0)
        row = 0;
}

void LayerPartition::AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t index)
{
    // Coordinates outside the grid are pulled to the nearest edge cell, so a static beyond the
    // border still lands in it. HasCell then fails only on an empty grid.
    ClampCell(column, row);
    if (HasCell(column, row))
        GetPartitionCell(column, row).staticCircles.AddUnique(index);
}

void LayerPartition::AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index)
{
    ClampCell(column, row);
    if (HasCell(column, row))
        GetPartitionCell(column, row).staticLineSegments.AddUnique(index);
}

void LayerPartition::ClearStaticObjects()
{
    // Only the static lists are emptied; the dynamic lists and their bookkeeping stay as they are.
    for (PartitionCell& cell : cells_) {
        cell.staticCircles.Clear();
        cell.staticLineSegments.Clear();
    }
}

void LayerPartition::Write(Core::File& file) const
{
    Math::WriteVector2D(file, origin_);
    file.WriteInt32(width_);
    file.WriteInt32(height_);
    file.WriteInt32(rows_);
    file.WriteInt32(columns_);
    file.WriteFloat(cellSize_);
    // Cells follow the header in storage order, and Read expects rows times columns of them.
    for (const PartitionCell& cell : cells_)
        cell.Write(file);
}

bool LayerPartition::Read(Core::File& file)
{
    Math::Vector2D origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    float cellSize = 0.0f;
    Math::ReadVector2D(file, origin);
    file.ReadInt32(width);
    file.ReadInt32(height);
    file.ReadInt32(rows);
    file.ReadInt32(columns);
    file.ReadFloat(cellSize);
    // Header values go into locals, so any failure before the end leaves the partition exactly as
    // it was.
    if (file.HasFailed())
        return false;
    // Either no grid at all or at least one cell: loops over columns x rows
    // must not run long over no cells.
    const std::int64_t cellCount = static_cast<std::int64_t>(rows) * columns;
    // For example, 0 rows with 5 columns is rejected, while 0 by 0 is accepted as having no grid.
    if (rows < 0 || columns < 0 || (rows == 0) != (columns == 0)) {
        file.MarkFailed();
        return false;
    }
    // The count is checked against one cell's minimum stream size before the vector is allocated.
    if (!file.CheckCount(cellCount, PartitionCell::kMinStreamSize))
        return false;
    std::vector<PartitionCell> cells(static_cast<std::size_t>(cellCount));
    for (PartitionCell& cell : cells) {
        if (!cell.Read(file))
            return false;
    }
    origin_ = origin;
    width_ = width;
    height_ = height;
    rows_ = rows;
    columns_ = columns;
    cellSize_ = cellSize;
    // Members change only after every cell has been read successfully.
    cells_ = std::move(cells);
    FindCellsWithDynamicObjects();
    return true;
}

} // namespace Collision2D
