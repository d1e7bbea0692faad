/*
 * Exercises the Lua bindings of TileMap, Cell and Tile through a test Lua state. Each test binds
 * C++ objects as globals and runs script chunks that assert on what the bindings return, then
 * checks from C++ that writes made in Lua reached the objects. Every chunk must finish without
 * error, so calls with missing or wrongly typed arguments must be ignored and return nothing
 * rather than raise. A final test covers assigning a cell's MyTile between two maps, and script
 * handles that outlive their map.
 */
#include "collision/TileMap.h"
#include "core/ScriptBinding.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/TileMapTestSupport.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Collision2D;

// Scripts pass points as tables tagged with className "Point2D"; P builds one from two numbers.
constexpr const char* kTileMapPrelude = R"lua(
function CreatePoint() return {className = "Point2D"} end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
)lua";

class TileMapScript : public KelTest::CollisionTest
{
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        // Run gives back error text, and the prelude must run without any before a test chunk uses
        // P.
        ASSERT_EQ(lua.Run(kTileMapPrelude), "");
    }

    void Script(const std::string& code) { EXPECT_EQ(lua.Run(code.c_str()), "") << code; }

    template <typename T>
    void SetGlobal(const char* name, T& object)
    {
        // The object goes to Lua through its own PushToScript; it stays in the caller's scope,
        // which must outlive the scripts that use the global.
        object.PushToScript(lua.Get());
        lua_setglobal(lua.Get(), name);
    }

    KelTest::LuaTestState lua;
};

TEST_F(TileMapScript, TablesAuditWithTheirRowCounts)
{
    const struct
    {
        const Core::Script::BindingTable& table;
        std::size_t methods;
        std::size_t properties;
    } tables[] = {
        {TileMap::GetScriptTable(), 16, 0},
        {Cell::GetScriptTable(), 2, 3},
        {Tile::GetScriptTable(), 2, 1},
    };
    // A change to any binding's row counts, or an audit finding, shows here; SCOPED_TRACE names
    // the failing class.
    for (const auto& rows : tables) {
        SCOPED_TRACE(rows.table.className);
        EXPECT_TRUE(Core::Script::AuditTable(rows.table).empty());
        EXPECT_EQ(rows.table.methods.size(), rows.methods);
        EXPECT_EQ(rows.table.properties.size(), rows.properties);
    }
}

TEST_F(TileMapScript, MapRows)
{
    TileMap map;
    SetGlobal("map", map);
    lua_pushstring(lua.Get(), KelTest::TileMapFixture("tilemap.txt").c_str());
    lua_setglobal(lua.Get(), "fixture");
    // This chunk expects several calls to be ignored without error: ReadInformation with no
    // argument or a number, SetBoundingRectangle with three arguments or a non-number fourth, and
    // SetPosition with a bare number. The current rectangle still reads 0 on the left because no
    // Update has run yet.
    Script(R"lua(
        assert(select("#", map:ReadInformation(fixture)) == 0)
        map:ReadInformation()
        map:ReadInformation(12)
        assert(map:Dimension() == 32 and map:Width() == 320 and map:Height() == 256)
        assert(map:NumberOfRows() == 8 and map:NumberOfColumns() == 10)

        map:SetBoundingRectangle(256, 0, 320)
        map:SetBoundingRectangle(256, 0, 320, "x")
        assert(map:GetBoundingRectangle().right == 0)
        map:SetBoundingRectangle(256, 0, 320, 0)
        local r = map:GetBoundingRectangle()
        assert(r.top == 256 and r.right == 320 and r.bottom == 0)
        map:SetPosition(5)
        map:SetPosition(P(100, 50))
        map:SetZCollision(260)
        assert(map:GetCurrentBoundingRectangle().left == 0)
    )lua");
    EXPECT_EQ(map.GetPosition(), Math::Vector2D(100, 50));
    // SetZCollision(260) from Lua kept only the low 8 bits: 260 - 256 = 4.
    EXPECT_EQ(map.GetZCollision(), 4);
    // Update moves the current bounding rectangle to the position (100, 50), which the next chunk
    // checks.
    map.Update(0.0f);
    // Coordinates outside the 10 by 8 grid make GetCellUsed false and GetCell return nothing.
    // These include NaN and 4294967298, which cut to 32 bits would be the used column 2. A
    // fraction such as 2.7 truncates to column 2.
    Script(R"lua(
        assert(map:GetCurrentBoundingRectangle().left == 100)

        assert(map:GetCellUsed(2, 3) == true and map:GetCellUsed(0, 0) == false)
        for _, at in ipairs({{-1, 0}, {10, 0}, {0, 8}, {4294967298, 3}, {0 / 0, 0}}) do
            assert(map:GetCellUsed(at[1], at[2]) == false)
            assert(select("#", map:GetCell(at[1], at[2])) == 0)
        end
        assert(select("#", map:GetCellUsed(1)) == 0 and select("#", map:GetCell()) == 0)

        local cell = map:GetCell(2.7, 3)
        assert(cell.isUsed == true and cell.myTileIndex == 0 and cell:Id() == 44 and cell:MyImage() == 7)
        local tile = cell.MyTile
        assert(tile:CurrentId() == 44 and tile:CurrentImage() == 7 and tile.isActivated == true)
        tile.isActivated = false
        local empty = map:GetCell(0, 0)
        assert(empty:Id() == 255 and empty:MyImage() == 0 and empty.MyTile == nil and empty.myTileIndex == -1)
        empty.isUsed = true
        -- Nothing to copy into: the cell has no tile.
        empty.MyTile = tile
        assert(empty.MyTile == nil)

        -- Cell (2, 3) lies at (164, 146) in the world; its neighbour above is
        -- (2, 4), unused; (3, 3) to the right shows tile 1.
        assert(map:GetCollidedCellId(P(164, 146), 4) == 5)
        assert(map:GetCollidedCellId(P(164, 146), 1) == 255)
        assert(select("#", map:GetCollidedCellId(P(164, 146))) == 0)
    )lua");
    // The Lua writes to tile.isActivated and empty.isUsed reached the map's own tile 0 and cell
    // (0, 0).
    EXPECT_FALSE(map.GetTile(0)->isActivated);
    EXPECT_TRUE(map.GetCellUsed(0, 0));
}

TEST_F(TileMapScript, ListingsOfAnObject)
{
    // All 100 cells of 32 are used; the object's 20 by 20 box stands at (50, 50) in cell (1, 1),
    // with a second hot spot 40 to the left in column 0.
    auto map = KelTest::MakeTileMap(KelTest::AllCellsUsed(KelTest::TileMapLayout(10, 10, 32)));
    auto tree = std::make_unique<KelTest::ActorTree>();
    CollisionFrame& frame = tree->AddFrame(tree->AddAnimation());
    frame.SetBoundingRectangle(KelRect(10, -10, 10, -10), true);
    frame.AddHotSpot({0, 0}, true);
    frame.AddHotSpot({-40, 0}, true);
    auto object = KelTest::MakeObject(tree->Get());
    KelTest::Pose(*object, {50, 50}, {50, 50});
    object->PrepareFrame();
    SetGlobal("map", *map);
    SetGlobal("object", *object);
    // Passing the map where an object is expected, or leaving out the direction, returns nothing
    // instead of a list.
    Script(R"lua(
        local ids = map:GetCollidedCellsIDWithBoundingRectangle(object, 4)
        assert(#ids == 1 and ids[1] == 10)
        local spots = map:GetCollidedCellsIDWithHotSpots(object, 3)
        assert(#spots == 1 and spots[1] == 10)
        assert(#map:GetCollidedCellsIDWithHotSpots(object, 12) == 0)
        assert(select("#", map:GetCollidedCellsIDWithHotSpots(map, 3)) == 0)
        assert(select("#", map:GetCollidedCellsIDWithBoundingRectangle(object)) == 0)
    )lua");
}

TEST_F(TileMapScript, AssigningMyTileCopiesTheFrames)
{
    auto first = std::make_unique<TileMap>();
    auto second = std::make_unique<TileMap>();
    ASSERT_TRUE(first->ReadInformation(KelTest::TileMapFixture("tilemap.txt")));
    ASSERT_TRUE(second->ReadInformation(KelTest::TileMapFixture("tilemap.txt")));
    SetGlobal("first", *first);
    SetGlobal("second", *second);
    // secondCell keeps a handle to a cell of the second map for the check after that map is gone.
    // The first assignment copies second's tile 0 frames into first's tile 1, which cell (3, 3)
    // shows. The second copies first's tile 1, now holding those same frames, into second's tile
    // 0.
    Script(R"lua(
        secondCell = second:GetCell(3, 3)
        first:GetCell(3, 3).MyTile = second:GetCell(2, 3).MyTile
        second:GetCell(2, 3).MyTile = first:GetCell(9, 7).MyTile
    )lua");
    // Each map's tile took the other's animation into frames of its own.
    const Tile& taken = *first->GetTile(1);
    ASSERT_EQ(taken.GetFrameCount(), 2);
    EXPECT_EQ(taken.frames[0].id, 44);
    EXPECT_NE(taken.frames.data(), second->GetTile(0)->frames.data());
    EXPECT_EQ(second->GetTile(0)->GetFrameCount(), 2);
    // Cell (9, 7) shares tile 1 with cell (3, 3), so it shows the copied frames too.
    EXPECT_EQ(first->GetCell(9, 7)->Id(), 44);

    // Either map may go first; the other keeps its frames.
    second.reset();
    EXPECT_EQ(first->GetCell(3, 3)->Id(), 44);
    EXPECT_EQ(first->GetTile(1)->frames[1].image, 8);
    // A script still holding a cell of the destroyed map is refused.
    EXPECT_NE(lua.Run("return secondCell:Id()"), "");
    first.reset();
}

} // namespace
