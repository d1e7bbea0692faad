/*
 * Tests TileMap as a collision object. It covers tile animation and the per-frame Collide pass,
 * which fills a dynamic object's tile map record with newly entered and touched cells. It also
 * covers hot-spot entry positions across borders and corners, neighbour lookups by direction and
 * the map's life inside a CollisionEngine layer. Most tests build a map from a TileMapContent
 * layout, pose a box or hot-spot actor from one position to another, and run PrepareFrame and then
 * Collide. They compare the record's new and static entries as Entry triples of side, column and
 * row.
 */
#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "collision/TileMap.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/TileMapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Collision2D;

// An actor of one frame: a 20 by 20 box about the origin with hot spots.
std::unique_ptr<KelTest::ActorTree> MakeHotSpotActor(const std::vector<Math::Vector2D>& spots)
{
    // Hot spots go into the single frame in the order given, so index k in the records is the k-th
    // spot passed here.
    auto tree = std::make_unique<KelTest::ActorTree>();
    CollisionFrame& frame = tree->AddFrame(tree->AddAnimation());
    frame.SetBoundingRectangle(KelRect(10, -10, 10, -10), true);
    for (const Math::Vector2D& spot : spots)
        frame.AddHotSpot(spot, true);
    return tree;
}

// What one entry says, for comparing lists.
struct Entry
{
    int side;
    int column;
    int row;

    // Defaulted equality and the printer below let gtest compare whole entry lists and print the
    // triples that differ.
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "{side " << e.side << ", (" << e.column << ", " << e.row << ")}";
}

std::vector<Entry> NewEntries(const TMAP_C& record)
{
    std::vector<Entry> entries;
    // Only entries below currentNewIdsNumber are read, in stored order, so list comparisons also
    // check the order.
    for (int i = 0; i < record.currentNewIdsNumber; ++i) {
        const TMAP_DATA& e = record.newEntries[static_cast<std::size_t>(i)];
        entries.push_back({e.collisionSide, e.cellX, e.cellY});
    }
    return entries;
}

std::vector<Entry> StaticEntries(const TMAP_C& record)
{
    std::vector<Entry> entries;
    for (int i = 0; i < record.currentStaticIdsNumber; ++i) {
        const TMAP_DATA_BASE& e = record.staticEntries[static_cast<std::size_t>(i)];
        entries.push_back({e.collisionSide, e.cellX, e.cellY});
    }
    return entries;
}

class TileMapTest : public KelTest::CollisionTest
{
protected:
    // Poses the object, prepares its frame and tests it against the map.
    static void Move(TileMap& map, DynamicObject& object, Math::Vector2D from, Math::Vector2D to,
                     float fromDegrees = 0.0f, float toDegrees = 0.0f)
    {
        KelTest::Pose(object, from, to, fromDegrees, toDegrees);
        object.PrepareFrame();
        // The 2 passed here comes back as the middle field of the record's packed id, the field
        // the engine test fills with the layer number.
        map.Collide(object, 2);
    }

    // Each test here collides the object with a single map, so its record is entry 0.
    static const TMAP_C& Record(const DynamicObject& object) { return object.collisionResults.tileMaps[0]; }
};

TEST_F(TileMapTest, TilesAnimateByTheirDelaysAndTheRectangleFollowsThePosition)
{
    TileMapContent content = KelTest::TileMapLayout(2, 2, 10, 0);
    Tile animated;
    animated.frames = {{1, 0.5f, 1}, {2, 0.25f, 2}};
    animated.isActivated = true;
    Tile single;
    single.frames = {{3, 0.0f, 3}};
    single.isActivated = true;
    Tile stopped = animated;
    stopped.isActivated = false;
    content.tiles = {animated, single, stopped};
    TileMap map;
    map.Load(std::move(content));
    map.SetBoundingRectangle(KelRect(20, 0, 20, 0));
    map.SetPosition({100, 50});

    const struct
    {
        float dt;
        int frame;
    } steps[] = {{0.25f, 0}, {0.25f, 1}, {0.125f, 1}, {0.125f, 0}, {0.5f, 1}};
    // Tile 0's delays are 0.5 then 0.25. At 0.25 it is still on frame 0, at 0.5 it turns to frame
    // 1, and at 0.625 it stays there. At 0.75 frame 1's 0.25 has run out and it wraps to frame 0,
    // and 0.5 more reaches frame 1 again, so a frame ends once its time reaches its delay exactly.
    for (const auto& step : steps) {
        map.Update(step.dt);
        EXPECT_EQ(map.GetTile(0)->currentFrame, step.frame);
        // The single-frame tile and the deactivated copy never leave frame 0.
        EXPECT_EQ(map.GetTile(1)->currentFrame, 0);
        EXPECT_EQ(map.GetTile(2)->currentFrame, 0);
        const KelRect& current = map.GetCurrentBoundingRectangle();
        // The current rectangle is the set rectangle moved by the position: 20 + 50 = 70 on top, 0
        // + 100 on the left.
        EXPECT_EQ(current.top, 70.0f);
        EXPECT_EQ(current.left, 100.0f);
        EXPECT_EQ(current.right, 120.0f);
        EXPECT_EQ(current.bottom, 50.0f);
    }
    EXPECT_EQ(map.GetTile(0)->CurrentId(), 2);
    EXPECT_EQ(map.GetTile(0)->CurrentImage(), 2);
    map.SetPosition({0, 0});
    // The current rectangle is refreshed by Update, so Update runs before the check.
    map.Update(0.0f);
    EXPECT_EQ(map.GetCurrentBoundingRectangle().left, 0.0f);
}

TEST_F(TileMapTest, RectangleEnteringCellsOnTheRight)
{
    // Cells of 32; the object is a box of half size 20. From (60, 60) it
    // covers columns and rows 1 to 2; at (92, 60) columns 2 to 3.
    TileMapContent content = KelTest::TileMapLayout(10, 8, 32, 4);
    // Cells (3, 1) and (3, 2) lie in the column the box's right edge enters, (2, 1) and (2, 2) lie
    // under the box already, and (6, 6) is well away from it.
    content.usedCells = {{3, 1, 0}, {3, 2, 1}, {2, 2, 2}, {2, 1, 3}, {6, 6, 0}};
    auto map = KelTest::MakeTileMap(std::move(content));
    int owner = 0;
    map->SetUserData(&owner);
    map->SetZCollision(7);
    auto box = KelTest::MakeBoxActor(20, 20);
    auto object = KelTest::MakeObject(box->Get());
    Move(*map, *object, {60, 60}, {92, 60});

    ASSERT_EQ(object->collisionResults.tileMaps.count, 1);
    const TMAP_C& record = Record(*object);
    // The id packs the map's serial number above kTileMapBand, the 2 passed to Collide and the
    // map's z of 7.
    EXPECT_EQ(record.id, CollisionObjectId::Pack(kTileMapBand + map->GetSerialNumber(), 2, 7));
    EXPECT_EQ(record.otherUserData, &owner);
    EXPECT_EQ(NewEntries(record), (std::vector<Entry>{{1, 3, 1}, {1, 3, 2}}));
    const TMAP_DATA& entered = record.newEntries[0];
    // In these layouts a cell's id comes out as 10 plus its tile index: (3, 1) shows tile 0 and id
    // 10, (3, 2) tile 1 and 11, (2, 2) tile 2 and 12.
    EXPECT_EQ(entered.id, 10);
    EXPECT_EQ(record.newEntries[1].id, 11);
    EXPECT_EQ(entered.normal, Math::Vector2D(-1, 0));
    // cR1 D + position.x - offR: the right edge against the cell's left border.
    EXPECT_EQ(entered.position, Math::Vector2D(3 * 32 - 20, 60));
    EXPECT_EQ(entered.hotSpotIndex, 0);
    EXPECT_EQ(entered.zAngle, 0.0f);
    // Top, left, bottom edges of the new rectangle.
    EXPECT_EQ(StaticEntries(record), (std::vector<Entry>{{3, 2, 2}, {3, 3, 2}, {2, 2, 1}, {2, 2, 2}, {6, 2, 1}, {6, 3, 1}}));
    EXPECT_EQ(record.staticEntries[0].id, 12);

    // Touching no used cell records nothing.
    Move(*map, *object, {260, 60}, {262, 60});
    EXPECT_EQ(object->collisionResults.tileMaps.count, 0);
}

TEST_F(TileMapTest, RectangleMoveCases)
{
    // A box of half size 10 inside cell (4, 4) of a fully used grid of 32
    // moves one cell; each edge lies on one cell.
    auto map = KelTest::MakeTileMap(KelTest::AllCellsUsed(KelTest::TileMapLayout(10, 10, 32)));
    auto box = KelTest::MakeBoxActor(10, 10);
    // Case 0 stands still, so all four edges are static in cell (4, 4): right 1, left 2, top 3,
    // bottom 6. In a diagonal case each leading edge gives a new entry in the neighbour it faces,
    // and the two trailing edges are static in the diagonal cell reached.
    const struct
    {
        int moveCase;
        Math::Vector2D step;
        std::vector<Entry> entered;
        std::vector<Entry> touching;
    } cases[] = {
        {0, {0, 0}, {}, {{6, 4, 4}, {3, 4, 4}, {2, 4, 4}, {1, 4, 4}}},
        {1, {32, 0}, {{1, 5, 4}}, {{3, 5, 4}, {2, 5, 4}, {6, 5, 4}}},
        {2, {-32, 0}, {{2, 3, 4}}, {{3, 3, 4}, {1, 3, 4}, {6, 3, 4}}},
        {3, {0, 32}, {{3, 4, 5}}, {{1, 4, 5}, {2, 4, 5}, {6, 4, 5}}},
        {6, {0, -32}, {{6, 4, 3}}, {{3, 4, 3}, {2, 4, 3}, {1, 4, 3}}},
        {4, {32, 32}, {{1, 5, 4}, {3, 4, 5}}, {{2, 5, 5}, {6, 5, 5}}},
        {5, {-32, 32}, {{2, 3, 4}, {3, 4, 5}}, {{1, 3, 5}, {6, 3, 5}}},
        {7, {32, -32}, {{1, 5, 4}, {6, 4, 3}}, {{3, 5, 3}, {2, 5, 3}}},
        {8, {-32, -32}, {{2, 3, 4}, {6, 4, 3}}, {{3, 3, 3}, {1, 3, 3}}},
    };
    const Math::Vector2D start(144, 144);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveCase);
        auto object = KelTest::MakeObject(box->Get());
        Move(*map, *object, start, start + c.step);
        ASSERT_EQ(object->collisionResults.tileMaps.count, 1);
        const TMAP_C& record = Record(*object);
        EXPECT_EQ(NewEntries(record), c.entered);
        EXPECT_EQ(StaticEntries(record), c.touching);
        const Math::Vector2D to = start + c.step;
        for (int i = 0; i < record.currentNewIdsNumber; ++i) {
            const TMAP_DATA& e = record.newEntries[static_cast<std::size_t>(i)];
            // Where the box stands against the entered border.
            switch (e.collisionSide) {
            // Each side puts the box flush with the border it crossed; side 1 into column 5 stops
            // at x = 5 * 32 - 10 = 150.
            case 1:
                EXPECT_EQ(e.position, Math::Vector2D(e.cellX * 32.0f - 10, to.y));
                EXPECT_EQ(e.normal, Math::Vector2D(-1, 0));
                break;
            case 2:
                EXPECT_EQ(e.position, Math::Vector2D((e.cellX + 1) * 32.0f + 10, to.y));
                EXPECT_EQ(e.normal, Math::Vector2D(1, 0));
                break;
            case 3:
                EXPECT_EQ(e.position, Math::Vector2D(to.x, e.cellY * 32.0f - 10));
                EXPECT_EQ(e.normal, Math::Vector2D(0, -1));
                break;
            // Side 6, moving down, stops 10 above the upper border of the row entered: row 3 gives
            // y = 4 * 32 + 10 = 138.
            default:
                EXPECT_EQ(e.position, Math::Vector2D(to.x, (e.cellY + 1) * 32.0f + 10));
                EXPECT_EQ(e.normal, Math::Vector2D(0, 1));
                break;
            }
        }
    }
}

TEST_F(TileMapTest, HotSpotsStraightAndStill)
{
    // Hot spot 0 sits 5 to the right of the object's position, hot spot 1 on
    // it.
    TileMapContent content = KelTest::AllCellsUsed(KelTest::TileMapLayout(10, 10, 32));
    auto map = KelTest::MakeTileMap(std::move(content));
    auto actor = MakeHotSpotActor({{5, 0}, {0, 0}});
    // Moving right, hot spot 0 reaches x = 64 when the object is at x = 59, so the expected
    // position is 64 - 5. Moving up, it reaches y = 64 when the object's y is 64.
    const struct
    {
        int side;
        Math::Vector2D from;
        Math::Vector2D to;
        Math::Vector2D position;
    } cases[] = {
        {1, {40, 40}, {70, 40}, {64 - 5, 40}},
        {2, {70, 40}, {40, 40}, {64 - 5, 40}},
        {3, {40, 40}, {40, 70}, {40, 64}},
        {6, {40, 70}, {40, 40}, {40, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        auto object = KelTest::MakeObject(actor->Get());
        // With this set to false the entries come from the hot spots, as the hotSpotIndex checks
        // below show.
        object->SetBoundingRectangleCheckingTileMap(false);
        // The z angle is the old orientation; the offset is taken at the new
        // pose.
        Move(*map, *object, c.from, c.to, 30, 0);
        ASSERT_EQ(object->collisionResults.tileMaps.count, 1);
        const TMAP_C& record = Record(*object);
        ASSERT_GE(record.currentNewIdsNumber, 1);
        const TMAP_DATA& e = record.newEntries[0];
        EXPECT_EQ(e.collisionSide, c.side);
        EXPECT_EQ(e.hotSpotIndex, 0);
        EXPECT_EQ(e.zAngle, 30.0f);
        EXPECT_NEAR(e.position.x, c.position.x, 1e-4);
        EXPECT_NEAR(e.position.y, c.position.y, 1e-4);
    }

    // No cell change: a static entry per hot spot on a used cell.
    auto still = KelTest::MakeObject(actor->Get());
    still->SetBoundingRectangleCheckingTileMap(false);
    // A one-unit move keeps both spots, at x 45 to 46 and 40 to 41, inside cell (1, 1), so there
    // is no new entry and each spot gets side 0.
    Move(*map, *still, {40, 40}, {41, 40});
    const TMAP_C& record = Record(*still);
    EXPECT_EQ(record.currentNewIdsNumber, 0);
    ASSERT_EQ(record.currentStaticIdsNumber, 2);
    EXPECT_EQ(StaticEntries(record), (std::vector<Entry>{{0, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(record.staticEntries[1].hotSpotIndex, 1);
    EXPECT_EQ(record.staticEntries[1].id, 10);
}

TEST_F(TileMapTest, HotSpotCrossingACorner)
{
    // From cell (1, 1) into cell (2, 2) across the corner (64, 64).
    auto actor = MakeHotSpotActor({{0, 0}});
    // Toward (80, 72) the spot moves by (40, 32). It reaches x = 64 at t = 0.6 with y = 59.2,
    // entering (2, 1) by side 1, then y = 64 at t = 0.75 with x = 70, entering (2, 2) by side 3.
    // Aimed at (72, 72) it passes exactly through the corner and gives one side 4 entry.
    const struct
    {
        const char* name;
        Math::Vector2D to;
        std::vector<Entry> entries;
        std::vector<Math::Vector2D> positions;
    } cases[] = {
        {"through the corner", {72, 72}, {{4, 2, 2}}, {{64, 64}}},
        {"vertical border first", {80, 72}, {{1, 2, 1}, {3, 2, 2}}, {{64, 59.2f}, {70, 64}}},
        {"horizontal border first", {72, 80}, {{3, 1, 2}, {1, 2, 2}}, {{59.2f, 64}, {64, 70}}},
    };
    // Runs once with the cells beside the corner used and once with only (2, 2) used, where
    // entries for the unused cells must drop out.
    for (bool neighboursUsed : {true, false}) {
        TileMapContent content = KelTest::TileMapLayout(10, 10, 32);
        content.usedCells = {{2, 2, 0}};
        if (neighboursUsed)
            content.usedCells.insert(content.usedCells.end(), {{2, 1, 0}, {1, 2, 0}});
        auto map = KelTest::MakeTileMap(std::move(content));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto object = KelTest::MakeObject(actor->Get());
            object->SetBoundingRectangleCheckingTileMap(false);
            Move(*map, *object, {40, 40}, c.to);
            const TMAP_C& record = Record(*object);
            std::vector<Entry> expected;
            for (const Entry& e : c.entries) {
                if (neighboursUsed || (e.column == 2 && e.row == 2))
                    expected.push_back(e);
            }
            ASSERT_EQ(NewEntries(record), expected);
            for (std::size_t i = 0; i < c.entries.size(); ++i) {
                // Positions are compared only with both neighbours used, since otherwise entries
                // drop out and the indices no longer match the case lists.
                if (!neighboursUsed)
                    break;
                EXPECT_NEAR(record.newEntries[i].position.x, c.positions[i].x, 1e-4);
                EXPECT_NEAR(record.newEntries[i].position.y, c.positions[i].y, 1e-4);
                // Normal by side: 1 gives (-1, 0), 2 gives (1, 0), 3 gives (0, -1) and 4 gives the
                // corner's (-1, -1).
                EXPECT_EQ(record.newEntries[i].normal,
                          (std::vector<Math::Vector2D>{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}})
                              [static_cast<std::size_t>(c.entries[i].side)]);
            }
        }
    }
}

TEST_F(TileMapTest, HotSpotCornerOrderFollowsTheHotSpotsPath)
{
    // A map away from the origin and a hot spot off the object's position:
    // the hot spot runs from (40, 40) to (72, 80) relative to the map and
    // crosses the horizontal border first. The map's corner compared with
    // the object's own path would put it on the other side.
    auto map = KelTest::MakeTileMap(KelTest::AllCellsUsed(KelTest::TileMapLayout(10, 10, 32)));
    const Math::Vector2D origin(1000, -500);
    map->SetPosition(origin);
    auto actor = MakeHotSpotActor({{-30, 25}});
    auto object = KelTest::MakeObject(actor->Get());
    object->SetBoundingRectangleCheckingTileMap(false);
    const Math::Vector2D offset(-30, 25);
    // Subtracting the offset makes the hot spot, not the object, start at (40, 40) and end at (72,
    // 80) relative to the map.
    Move(*map, *object, origin + Math::Vector2D(40, 40) - offset, origin + Math::Vector2D(72, 80) - offset);
    const TMAP_C& record = Record(*object);
    ASSERT_EQ(NewEntries(record), (std::vector<Entry>{{3, 1, 2}, {1, 2, 2}}));
    // The object's position when its hot spot meets each border.
    EXPECT_NEAR(record.newEntries[0].position.x, 1000 + 59.2f + 30, 1e-3);
    EXPECT_NEAR(record.newEntries[0].position.y, -500 + 64 - 25, 1e-3);
    EXPECT_NEAR(record.newEntries[1].position.x, 1000 + 64 + 30, 1e-3);
    EXPECT_NEAR(record.newEntries[1].position.y, -500 + 70 - 25, 1e-3);
}

TEST_F(TileMapTest, TurningHotSpotsCrossingCornersGiveFinitePositions)
{
    // The object moves straight up, sideways or not at all while turning
    // half round: its hot spot goes from cell (2, 1) to cell (1, 2).
    auto map = KelTest::MakeTileMap(KelTest::AllCellsUsed(KelTest::TileMapLayout(10, 10, 32)));
    auto actor = MakeHotSpotActor({{10, -10}});
    // The turn takes the spot's offset from (10, -10) to (-10, 10). The third pose has no
    // translation at all, so the turn alone carries the spot across both borders.
    const std::pair<Math::Vector2D, Math::Vector2D> moves[] = {
        {{64, 60}, {64, 64}},
        {{60, 64}, {64, 64}},
        {{64, 64}, {64, 64}},
    };
    for (const auto& [from, to] : moves) {
        auto object = KelTest::MakeObject(actor->Get());
        object->SetBoundingRectangleCheckingTileMap(false);
        Move(*map, *object, from, to, 0, 180);
        const TMAP_C& record = Record(*object);
        ASSERT_GE(record.currentNewIdsNumber, 1);
        for (int i = 0; i < record.currentNewIdsNumber; ++i) {
            const Math::Vector2D& p = record.newEntries[static_cast<std::size_t>(i)].position;
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        }
    }
}

TEST_F(TileMapTest, NeighbourIdsAndListings)
{
    // Around cell (4, 4): neighbour k (by direction) shows tile k.
    TileMapContent content = KelTest::TileMapLayout(10, 10, 32, 9);
    // Entry k names the neighbour of (4, 4) in direction k: 1 above, 2 below, 3 left, 4 right, 5
    // up-right, 6 down-right, 7 up-left, 8 down-left. Entry 0 is (4, 4) itself and gets no tile.
    const int neighbours[9][2] = {{4, 4}, {4, 5}, {4, 3}, {3, 4}, {5, 4}, {5, 5}, {5, 3}, {3, 5}, {3, 3}};
    for (int k = 1; k <= 8; ++k)
        content.usedCells.push_back({neighbours[k][0], neighbours[k][1], k});
    // Cell (0, 0) is used but has no used neighbours, for the checks from (5, 5) below.
    content.usedCells.push_back({0, 0, 0});
    auto map = KelTest::MakeTileMap(std::move(content));
    // The point (133, 158) lies in cell (4, 4).
    const Math::Vector2D point(4 * 32 + 5, 4 * 32 + 30);
    for (int direction = 1; direction <= 8; ++direction)
        EXPECT_EQ(map->GetCollidedCellId(point, direction), 10 + direction) << direction;
    EXPECT_EQ(map->GetCollidedCellId(point, 9), 255);
    // Directions run from 1 to 8; 0 and 9 give 255, as an unused cell does.
    EXPECT_EQ(map->GetCollidedCellId(point, 0), 255);
    // Outside the grid, and an unused neighbour.
    EXPECT_EQ(map->GetCollidedCellId({5, 5}, 8), 255);
    EXPECT_EQ(map->GetCollidedCellId({5, 5}, 4), 255);
    EXPECT_EQ(map->GetCollidedCellId({1e9f, 1e9f}, 1), 255);

    // A box of half size 40 at (144, 144) covers cells 3 to 5 both ways.
    auto box = KelTest::MakeBoxActor(40, 40);
    auto object = KelTest::MakeObject(box->Get());
    KelTest::Pose(*object, {144, 144}, {144, 144});
    object->PrepareFrame();
    // A direction lists, from low to high, the used cells along one edge of the rectangle.
    // Direction 1 gives the top row 5, as ids 17, 11 and 15 of cells (3, 5), (4, 5) and (5, 5).
    // Directions 2, 3 and 4 give the bottom row 3, the left column 3 and the right column 5. A
    // diagonal joins two of those lists and adds the corner cell, so 5 is 1's list, then 4's, then
    // 15 for (5, 5).
    const std::vector<std::int32_t> expected[] = {
        {},
        {17, 11, 15},
        {18, 12, 16},
        {18, 13, 17},
        {16, 14, 15},
        {17, 11, 15, 16, 14, 15, 15},
        {18, 12, 16, 16, 14, 15, 16},
        {17, 11, 15, 18, 13, 17, 17},
        {18, 12, 16, 18, 13, 17, 18},
    };
    for (int direction = 1; direction <= 8; ++direction)
        EXPECT_EQ(map->GetCollidedCellsIDWithBoundingRectangle(*object, direction), expected[direction]) << direction;
    EXPECT_TRUE(map->GetCollidedCellsIDWithBoundingRectangle(*object, 9).empty());

    auto actor = MakeHotSpotActor({{0, 0}, {-200, -200}, {-100, -100}});
    auto spots = KelTest::MakeObject(actor->Get());
    KelTest::Pose(*spots, point, point);
    spots->PrepareFrame();
    // Hot spot 1 is outside the grid, hot spot 2 in cell (1, 1) without used
    // neighbours.
    EXPECT_EQ(map->GetCollidedCellsIDWithHotSpots(*spots, 5), (std::vector<std::int32_t>{15}));
    EXPECT_TRUE(map->GetCollidedCellsIDWithHotSpots(*spots, 9).empty());
}

TEST_F(TileMapTest, LayerAndEngine)
{
    CollisionEngine engine;
    engine.Reset();
    engine.AddLayer();
    engine.AddLayer();
    TileMapContent content = KelTest::TileMapLayout(10, 8, 32);
    content.usedCells = {{3, 1, 0}};
    auto map = KelTest::MakeTileMap(std::move(content));
    map->SetZCollision(4);
    map->SetCenter({16, 16});
    TileMap& stored = *map;
    // Added to layer 1 at (16, 16), the map's id holds its serial number 1, layer 1 and z 4. With
    // its centre also at (16, 16), its position becomes 16 - 16 = 0.
    const std::int32_t id = engine.AddObject(map.release(), 1, {16, 16});
    EXPECT_EQ(id, CollisionObjectId::Pack(kTileMapBand + 1, 1, 4));
    EXPECT_EQ(engine.GetObject(id), &stored);
    EXPECT_EQ(stored.GetPosition(), Math::Vector2D(0, 0));
    engine.SetObjectPosition(id, {20, 30});
    // (20, 30) minus the centre (16, 16) gives (4, 14); clearing the centre afterwards puts the
    // map at (20, 30) itself.
    EXPECT_EQ(stored.GetPosition(), Math::Vector2D(4, 14));
    engine.SetObjectCenter(id, {0, 0});
    EXPECT_EQ(stored.GetPosition(), Math::Vector2D(20, 30));
    engine.SetObjectPosition(id, {0, 0});
    // Setting z through the engine returns 1 here; z goes back to 4 below so that later objects on
    // z 4 meet the map.
    EXPECT_EQ(engine.SetObjectZCollision(id, 255), 1);
    EXPECT_EQ(stored.GetZCollision(), 255);
    stored.SetZCollision(4);
    // The bounding rectangle reaches 256 on top, the height of 8 rows of 32.
    EXPECT_EQ(engine.GetObjectBoundingRectangle(id).top, 256.0f);
    engine.SetObjectBoundingRectangle(id, KelRect(1, 2, 3, 4));
    // With the map at (0, 0), the current rectangle's right equals the 3 just set.
    EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(id).right, 3.0f);

    // The copy has the size and none of the content.
    const std::int32_t copyId = engine.AddObjectCopy(id, {0, 0}, &engine);
    EXPECT_EQ(copyId, CollisionObjectId::Pack(kTileMapBand + 2, 1, 4));
    auto* copy = static_cast<TileMap*>(engine.GetObject(copyId));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetColumns(), 10);
    EXPECT_EQ(copy->GetRows(), 8);
    EXPECT_EQ(copy->GetWidth(), 320);
    EXPECT_EQ(copy->GetTileCount(), 1);
    EXPECT_EQ(copy->GetTile(0)->GetFrameCount(), 0);
    EXPECT_FALSE(copy->GetCellUsed(3, 1));
    // The copy gets the next serial number and the user data passed to AddObjectCopy.
    EXPECT_EQ(copy->GetSerialNumber(), stored.GetSerialNumber() + 1);
    EXPECT_EQ(copy->GetUserData(), &engine);
    engine.RemoveObject(copyId);
    EXPECT_EQ(engine.GetObject(copyId), nullptr);
    // Removing the copy frees slot 2 of layer 1's tile map list, which comes first among the free
    // positions.
    EXPECT_EQ(engine.GetLayer(1)->GetTileMaps().GetFreePositions().front(), 2);

    // Moving objects of any collision type meet maps whose z they collide
    // with; one for another z is not tested.
    auto box = KelTest::MakeBoxActor(10, 10);
    // At (112, 48) each box spans 102 to 122 across and 38 to 58 up, which is cell (3, 1), the
    // only used cell. SetCanCollid turns z 0 off and o.z on for each object.
    const struct
    {
        std::uint8_t collisionType;
        std::uint8_t z;
        int records;
    } objects[] = {{0, 4, 1}, {1, 4, 1}, {1, 5, 0}};
    std::vector<std::int32_t> ids;
    for (const auto& o : objects) {
        auto object = KelTest::MakeObject(box->Get(), o.collisionType);
        object->SetCanCollid(0, 0);
        object->SetCanCollid(o.z, 1);
        KelTest::Pose(*object, {80, 48}, {112, 48});
        ids.push_back(engine.AddObject(object.release(), 1, {112, 48}));
    }
    engine.Update(0.0f);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CollisionResults* results = engine.GetDynamicObjectResults(ids[i]);
        ASSERT_EQ(results->tileMaps.count, objects[i].records) << i;
        EXPECT_EQ(engine.ObjectInCollision(ids[i]), objects[i].records > 0);
    }
    // The record's id names the map by its serial number, layer 1 and z 4.
    EXPECT_EQ(engine.GetDynamicObjectResults(ids[0])->tileMaps[0].id,
              CollisionObjectId::Pack(kTileMapBand + stored.GetSerialNumber(), 1, 4));

    engine.RemoveObject(id);
    EXPECT_EQ(engine.GetObject(id), nullptr);
    engine.Update(0.0f);
    // Once the map is removed, the next Update leaves the first object with no collision.
    EXPECT_FALSE(engine.ObjectInCollision(ids[0]));
}

TEST_F(TileMapTest, MapsWithoutCellsRecordNothing)
{
    auto box = KelTest::MakeBoxActor(10, 10);
    auto actor = MakeHotSpotActor({{0, 0}});
    // never gets a bounding rectangle and an Update but no Load; noRows loads a layout of 4
    // columns and 0 rows.
    TileMap never;
    never.SetBoundingRectangle(KelRect(100, -100, 100, -100));
    never.Update(0);
    TileMap noRows;
    noRows.Load(KelTest::TileMapLayout(4, 0, 32));
    for (TileMap* map : {&never, &noRows}) {
        for (bool rectangle : {true, false}) {
            auto object = KelTest::MakeObject(rectangle ? box->Get() : actor->Get());
            object->SetBoundingRectangleCheckingTileMap(rectangle);
            KelTest::Pose(*object, {-40, -40}, {40, 40});
            object->PrepareFrame();
            // Both maps, tested with a box object and with a hot-spot object swept across the
            // origin, must give no records and no listings.
            map->Collide(*object, 0);
            EXPECT_EQ(object->collisionResults.tileMaps.count, 0);
            EXPECT_TRUE(map->GetCollidedCellsIDWithBoundingRectangle(*object, 5).empty());
            EXPECT_TRUE(map->GetCollidedCellsIDWithHotSpots(*object, 5).empty());
        }
        EXPECT_EQ(map->GetCollidedCellId({0, 0}, 1), 255);
    }

    // A tile without frames answers as no tile does.
    Tile empty;
    EXPECT_EQ(empty.CurrentId(), 255);
    EXPECT_EQ(empty.CurrentImage(), 0);
    empty.isActivated = true;
    empty.Update(1.0f);
    EXPECT_EQ(empty.currentFrame, 0);
}

TEST_F(TileMapTest, FarAndBrokenPosesStayBounded)
{
    // A 1024 by 1024 grid of 1-unit cells makes the far poses cross many cells; the NaN poses put
    // NaN in the start, the end or both.
    auto map = KelTest::MakeTileMap(KelTest::AllCellsUsed(KelTest::TileMapLayout(1024, 1024, 1)));
    auto box = KelTest::MakeBoxActor(10, 10);
    auto actor = MakeHotSpotActor({{0, 0}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<Math::Vector2D, Math::Vector2D> poses[] = {
        {{-1e9f, -1e9f}, {1e9f, 1e9f}},
        {{1e9f, 5}, {-1e9f, 5}},
        {{nan, nan}, {nan, nan}},
        {{0, 0}, {nan, 3}},
    };
    for (const auto& [from, to] : poses) {
        for (bool rectangle : {true, false}) {
            auto object = KelTest::MakeObject(rectangle ? box->Get() : actor->Get());
            object->SetBoundingRectangleCheckingTileMap(rectangle);
            KelTest::Pose(*object, from, to);
            object->PrepareFrame();
            map->Collide(*object, 0);
            // The listing calls' results are dropped: they only have to return.
            map->GetCollidedCellsIDWithBoundingRectangle(*object, 5);
            map->GetCollidedCellsIDWithHotSpots(*object, 5);
            // Every entry lies on the grid.
            for (const TMAP_C& record : object->collisionResults.tileMaps.entries) {
                // Within each record, every new entry's column must lie from 0 to 1023.
                for (int i = 0; i < record.currentNewIdsNumber; ++i) {
                    EXPECT_GE(record.newEntries[static_cast<std::size_t>(i)].cellX, 0);
                    EXPECT_LT(record.newEntries[static_cast<std::size_t>(i)].cellX, 1024);
                }
            }
        }
    }
}

} // namespace
