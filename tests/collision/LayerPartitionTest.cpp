/*
 * Tests the uniform grid a collision layer uses to sort objects into cells: how the engine sizes
 * it, how points clamp to a cell, the per-cell id lists and borders, the order in which cells
 * holding moving objects are visited, and its stream record. Grids are set with origin, width,
 * height, rows, columns and cell size, and cells are addressed as (column, row).
 */
#include "collision/CollisionEngine.h"
#include "collision/LayerPartition.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace Collision2D;

// Cell size requested from the engine, the size the grid ends up with, and the expected row and
// column counts.
struct GridCase
{
    std::int32_t cellSize;
    float expectedCell;
    std::int32_t rows;
    std::int32_t columns;
};

class LayerPartitionEngine : public KelTest::CollisionTest
{
};

TEST_F(LayerPartitionEngine, GridFromEngineSizes)
{
    // For a 1000 by 600 area a request of 30 gives cells of 50, and each count is one more than
    // the size over the cell: 600 / 50 + 1 = 13 rows, 1000 / 50 + 1 = 21 columns.
    const GridCase cases[] = {{30, 50, 13, 21}, {100, 100, 7, 11}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.cellSize);
        CollisionEngine engine;
        engine.AddLayer();
        engine.SetLayerPartition(0, {}, 1000, 600, c.cellSize);
        const LayerPartition& grid = engine.GetLayer(0)->GetPartition();
        EXPECT_EQ(grid.GetCellSize(), c.expectedCell);
        EXPECT_EQ(grid.GetRows(), c.rows);
        EXPECT_EQ(grid.GetColumns(), c.columns);
        engine.Reset();
    }
}

TEST(LayerPartition, GetCellClampsIntoTheGrid)
{
    LayerPartition grid;
    // Origin (100, 50), cells of 100, seven rows and eleven columns.
    grid.Set({100, 50}, 1000, 600, 7, 11, 100);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float x, y;
        std::int32_t column, row;
    };
    // Points are offset by the origin, divided by the cell size and clamped to columns 0 to 10 and
    // rows 0 to 6: (350, 275) gives (2, 2), infinities go to the nearest edge and NaN to (0, 0).
    const Case cases[] = {
        {150, 60, 0, 0},     {99, 49, 0, 0},         {-1e9f, -1e9f, 0, 0}, {1e9f, 1e9f, 10, 6},
        {350, 275, 2, 2},    {inf, -inf, 10, 0},     {nan, nan, 0, 0},     {1e38f, 160, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Seeded with -7 so that a row or column GetCell left unwritten would show.
        std::int32_t column = -7;
        std::int32_t row = -7;
        grid.GetCell(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST(LayerPartition, ListsAndBorders)
{
    LayerPartition grid;
    // Three columns and two rows of 100, so cell (1, 1) covers x 100 to 200 and y 100 to 200.
    grid.Set({}, 300, 200, 2, 3, 100);
    const PartitionCell& cell = grid.GetPartitionCell(1, 1);
    // Borders run clockwise with y up: top left to right, right downward, bottom right to left,
    // left upward.
    EXPECT_EQ(cell.topBorder.a, Math::Vector2D(100, 200));
    EXPECT_EQ(cell.topBorder.b, Math::Vector2D(200, 200));
    EXPECT_EQ(cell.leftBorder.a, Math::Vector2D(100, 100));
    EXPECT_EQ(cell.rightBorder.b, Math::Vector2D(200, 100));
    EXPECT_EQ(cell.bottomBorder.b, Math::Vector2D(100, 100));

    // Static lists drop a repeated id; the moving-object list keeps both.
    grid.AddStaticCircle(1, 1, 4);
    grid.AddStaticCircle(1, 1, 4);
    grid.AddStaticLineSegment(1, 1, 4);
    grid.AddStaticLineSegment(1, 1, 4);
    grid.AddDynamicObject(1, 1, 4);
    grid.AddDynamicObject(1, 1, 4);
    EXPECT_EQ(cell.staticCircles.GetCount(), 1);
    EXPECT_EQ(cell.staticLineSegments.GetCount(), 1);
    EXPECT_EQ(cell.dynamicObjects.GetCount(), 2);
    // Static adds clamp their cell.
    grid.AddStaticCircle(9, -3, 8);
    EXPECT_EQ(grid.GetPartitionCell(2, 0).staticCircles[0], 8);

    const IdList& list = grid.GetPartitionCell(0, 0).staticLineSegments;
    // The eleventh id doubles a list's capacity from 10 to 20 and keeps the entries in order.
    for (std::int32_t id = 1; id <= 10; ++id)
        grid.AddStaticLineSegment(0, 0, id);
    EXPECT_EQ(list.GetCapacity(), 10);
    grid.AddStaticLineSegment(0, 0, 11);
    EXPECT_EQ(list.GetCapacity(), 20);
    for (std::int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(list[i], i + 1);

    // Clearing resets the count but keeps the capacity.
    grid.ClearDynamicObjects(1, 1);
    EXPECT_EQ(cell.dynamicObjects.GetCount(), 0);
    EXPECT_EQ(cell.dynamicObjects.GetCapacity(), 10);
}

TEST(LayerPartition, CellsWithMovingObjectsAreVisitedInGridOrder)
{
    LayerPartition grid;
    grid.Set({}, 300, 200, 2, 3, 100);
    // Collects the cells that ForEachCellWithDynamicObjects hands over, in visiting order.
    auto visited = [&grid] {
        std::vector<const PartitionCell*> cells;
        grid.ForEachCellWithDynamicObjects([&](const PartitionCell& cell) { cells.push_back(&cell); });
        return cells;
    };
    grid.AddDynamicObject(2, 1, 1);
    // A second add to cell (0, 1) still yields one visit of it.
    grid.AddDynamicObject(0, 1, 2);
    grid.AddDynamicObject(1, 0, 3);
    grid.AddDynamicObject(0, 1, 4);
    grid.AddDynamicObject(5, 5, 5);
    // Column by column, rows within a column, each cell once.
    const std::vector<const PartitionCell*> expected = {&grid.GetPartitionCell(0, 1), &grid.GetPartitionCell(1, 0),
                                                        &grid.GetPartitionCell(2, 1)};
    EXPECT_EQ(visited(), expected);

    // A stream's lists are visited too, and every list is emptied.
    const auto bytes = KelTest::BytesOf([&](Core::File& f) { grid.Write(f); });
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    LayerPartition read;
    ASSERT_TRUE(read.Read(file));
    std::size_t readCount = 0;
    // The read grid is visited over three cells that each hold moving objects.
    read.ForEachCellWithDynamicObjects([&](const PartitionCell& cell) { readCount += cell.dynamicObjects.GetCount() > 0; });
    EXPECT_EQ(readCount, 3u);
    // Clearing one cell and then all of them leaves no cell to visit, and a later add is visited
    // again.
    grid.ClearDynamicObjects(0, 1);
    grid.ClearDynamicObjects();
    EXPECT_TRUE(visited().empty());
    for (std::int32_t column = 0; column < 3; ++column) {
        for (std::int32_t row = 0; row < 2; ++row)
            EXPECT_EQ(grid.GetPartitionCell(column, row).dynamicObjects.GetCount(), 0);
    }
    grid.AddDynamicObject(0, 1, 6);
    EXPECT_EQ(visited(), std::vector<const PartitionCell*>{&grid.GetPartitionCell(0, 1)});
}

TEST(LayerPartition, StreamRoundTripAndDamage)
{
    LayerPartition grid;
    grid.Set({5, -5}, 300, 200, 2, 3, 100);
    // Twelve circles in cell (2, 1) grow its list to capacity 20, which the read list must match.
    for (std::int32_t id = 1; id <= 12; ++id)
        grid.AddStaticCircle(2, 1, id);
    grid.AddDynamicObject(0, 1, 3);
    grid.AddStaticLineSegment(1, 0, 9);
    const auto bytes = KelTest::BytesOf([&](Core::File& f) { grid.Write(f); });
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    LayerPartition read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.GetPartitionCell(2, 1).staticCircles.GetCapacity(), 20);
    EXPECT_EQ(read.GetPartitionCell(2, 1).staticCircles[11], 12);
    EXPECT_EQ(read.GetOrigin(), Math::Vector2D(5, -5));
    // Rewriting the read grid must reproduce the stream byte for byte.
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), bytes);

    // Header: origin (8), width, height, rows, columns, cell size; then the
    // first cell's dynamic list capacity and count.
    auto patched = [&](std::size_t offset, std::int32_t value) {
        auto copy = bytes;
        std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    // The damage sets rows to -1 or 100000, columns to 0, the first dynamic capacity to 70000, its
    // count to 11 or -1, or drops the last byte.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        patched(16, -1),         patched(20, 0),         patched(16, 100000), patched(28, 70000),
        patched(32, 11),         patched(32, -1),
        std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),
    };
    for (const auto& stream : damaged) {
        Core::MemoryFile damagedFile(stream.data(), static_cast<int>(stream.size()));
        LayerPartition target;
        // A 1 by 1 grid before reading; a refused stream must leave it as it was.
        target.Set({}, 100, 100, 1, 1, 100);
        EXPECT_FALSE(target.Read(damagedFile));
        EXPECT_TRUE(damagedFile.HasFailed());
        EXPECT_EQ(target.GetColumns(), 1);
        EXPECT_TRUE(target.HasCell(0, 0));
    }
}

} // namespace
