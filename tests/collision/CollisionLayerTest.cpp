/*
 * Tests for one collision layer. They check the update's pairing of moving objects: whether they
 * pair at all, which one holds the pair, which can-collide flag decides, and single counting
 * across shared cells. They check a circle's contacts where two segments meet. They check which
 * objects meet statics, how tested flags end up after a frame, how freed moving positions are
 * reused, and copies by kind. They check where statics land in the grid, and how the default grid
 * handles far and NaN poses and objects without a frame. The fixture holds a 10 by 10 box actor
 * and layer 0.
 */
#include "collision/CollisionLayer.h"
#include "collision/CollisionObjectId.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using namespace Collision2D;
using KelTest::AddToLayer;
using KelTest::MakeObject;
using KelTest::Pose;

constexpr float kDt = 1.0f / 60.0f;

class CollisionLayerTest : public KelTest::CollisionTest
{
protected:
    // Adds an object of the given collision type at the destination, then sets its old position to
    // the start. The next update therefore sees a move from the start to the destination.
    DynamicObject& Add(Math::Vector2D from, Math::Vector2D to, std::uint8_t collisionType = 1)
    {
        auto object = MakeObject(box->Get(), collisionType);
        // Taken before the unique_ptr is moved into the layer. The object itself does not move, so
        // the reference stays valid.
        DynamicObject& stored = *object;
        AddToLayer(layer, std::move(object), to);
        stored.SetOldPosition(from);
        return stored;
    }

    bool Listed(const IdList& list, std::int32_t id) const
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }

    std::unique_ptr<KelTest::ActorTree> box = KelTest::MakeBoxActor(10, 10);
    CollisionLayer layer{0};
};

TEST_F(CollisionLayerTest, RestingObjectsWithoutUpdateOnIdleAreNotPaired)
{
    // Type 0 objects that neither move nor update on idle are never paired, even while
    // overlapping.
    DynamicObject& a = Add({0, 0}, {0, 0}, 0);
    DynamicObject& b = Add({5, 0}, {5, 0}, 0);
    layer.Update(kDt);
    EXPECT_EQ(a.pairCount + b.pairCount, 0);
    EXPECT_FALSE(a.collisionResults.HasAny());
    EXPECT_FALSE(b.collisionResults.HasAny());
}

TEST_F(CollisionLayerTest, OnlyTheEarlierObjectsFlagIsConsulted)
{
    DynamicObject& a = Add({0, 0}, {3, 0});
    DynamicObject& b = Add({5, 0}, {5, 0});
    // a refuses b's z 1, while b accepts a's z 0. No pair forms, so only the earlier object's flag
    // is consulted.
    a.SetCanCollid(0, 0);
    b.SetZCollision(1);
    a.SetCanCollid(1, 0);
    b.SetCanCollid(0, 1);
    layer.Update(kDt);
    EXPECT_EQ(a.pairCount + b.pairCount, 0);
}

struct HolderCase
{
    bool aMoves, bMoves, aIdle, bIdle;
    // Traced from the cases: the earlier object holds the pair whenever it moves or updates on
    // idle. Otherwise the later object holds it if it does. With neither, there is no pair.
    int holder; // 0 none, 1 A, 2 B
};

TEST_F(CollisionLayerTest, PairHolder)
{
    const HolderCase cases[] = {
        {true, true, false, false, 1},   {true, false, false, true, 1}, {false, true, true, false, 2},
        {false, false, true, true, 1},   {false, false, false, true, 2}, {false, false, false, false, 0},
    };
    for (const HolderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aMoves << c.bMoves << c.aIdle << c.bIdle);
        CollisionLayer fresh(0);
        auto aObject = MakeObject(box->Get(), 0);
        auto bObject = MakeObject(box->Get(), 0);
        DynamicObject& a = *aObject;
        DynamicObject& b = *bObject;
        AddToLayer(fresh, std::move(aObject), {50, 50});
        AddToLayer(fresh, std::move(bObject), {55, 50});
        // A moving object's old position is 2 units away from its current one; a resting object's
        // old and current positions are the same.
        a.SetOldPosition(c.aMoves ? Math::Vector2D(48, 50) : Math::Vector2D(50, 50));
        b.SetOldPosition(c.bMoves ? Math::Vector2D(57, 50) : Math::Vector2D(55, 50));
        a.SetUpdateOnIdle(c.aIdle);
        b.SetUpdateOnIdle(c.bIdle);
        fresh.Update(kDt);
        EXPECT_EQ(a.pairCount, c.holder == 1 ? 1 : 0);
        EXPECT_EQ(b.pairCount, c.holder == 2 ? 1 : 0);
        const DynamicObject& holder = c.holder == 2 ? b : a;
        const DynamicObject& partner = c.holder == 2 ? a : b;
        if (c.holder != 0) {
            // The holder's first pair entry is its partner's index.
            EXPECT_EQ(holder.pairs[0], partner.index);
        }
    }
}

TEST_F(CollisionLayerTest, ObjectsSharingFourCellsPairOnce)
{
    // a ends at (100, 100) and spans two columns and two rows. b shares all four cells with it,
    // yet the pair is counted once and each side gets exactly one rectangle record.
    DynamicObject& a = Add({95, 95}, {100, 100}, 0);
    DynamicObject& b = Add({102, 102}, {102, 102}, 0);
    layer.Update(kDt);
    EXPECT_EQ(a.firstCellColumn, 0);
    EXPECT_EQ(a.lastCellColumn, 1);
    EXPECT_EQ(a.firstCellRow, 0);
    EXPECT_EQ(a.lastCellRow, 1);
    EXPECT_EQ(a.pairCount, 1);
    EXPECT_EQ(b.pairCount, 0);
    EXPECT_EQ(a.collisionResults.rectangles.count, 1);
    EXPECT_EQ(b.collisionResults.rectangles.count, 1);
    // The new pose is committed.
    EXPECT_EQ(a.oldPosition, a.position);
}

struct JointCase
{
    const char* name;
    // The segments' vertices, left to right; a chain when continued.
    std::vector<Math::Vector2D> vertices;
    bool continued;
    // A contact at the joint (200, 100) is expected.
    bool corner;
};

// In the straight and valley cases there is no contact at the joint. At a crest, or where the
// segments do not meet, the joint becomes a contact.
TEST_F(CollisionLayerTest, CircleDippingAtAJointMeetsTheFacesUnlessTheJointIsACorner)
{
    // A circle of radius 20 sinking 0.3 below 100 as it passes x = 200.
    const JointCase cases[] = {
        {"straight", {{100, 100}, {200, 100}, {300, 100}}, true, false},
        {"valley", {{100, 110}, {200, 100}, {300, 110}}, true, false},
        {"crest", {{100, 90}, {200, 100}, {300, 90}}, true, true},
        {"free end", {{100, 100}, {200, 100}, {300, 100}}, false, true},
    };
    const Math::Vector2D joint(200, 100);
    const auto circle = KelTest::MakeCircleActor(20);
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionLayer fresh(0);
        KelTest::AddStaticSegment(fresh, c.vertices[0], c.vertices[1]);
        // Apart, the second segment does not start where the first ends.
        const Math::Vector2D gap = c.continued ? Math::Vector2D() : Math::Vector2D(0, -50);
        // For the free end the second segment is moved 50 down, so the two segments no longer
        // share the joint.
        KelTest::AddStaticSegment(fresh, c.vertices[1] + gap, c.vertices[2] + gap);
        auto object = MakeObject(circle->Get());
        DynamicObject& wheel = *object;
        AddToLayer(fresh, std::move(object), {201.4f, 119.7f});
        wheel.SetOldPosition({199.4f, 120.3f});
        fresh.Update(kDt);
        const RecordArray<LNS_C>& records = wheel.collisionResults.lineSegments;
        ASSERT_GT(records.count, 0);
        bool atJoint = false;
        // Searches every contact point of every segment record for the joint itself.
        for (std::int32_t i = 0; i < records.count; ++i) {
            for (std::int32_t k = 0; k < records[i].numberOfIntersectedPoints; ++k)
                atJoint = atJoint || records[i].contactPoint[k] == joint;
        }
        EXPECT_EQ(atJoint, c.corner);
    }
}

TEST_F(CollisionLayerTest, RectangleOnlyObjectsMeetNoStatic)
{
    // The wall at x 50 has user id 5, and the type 0 and type 1 objects both overlap it.
    KelTest::AddStaticSegment(layer, {50, 0}, {50, 200}, 5);
    DynamicObject& rectangles = Add({50, 50}, {50, 50}, 0);
    DynamicObject& geometry = Add({50, 120}, {50, 120}, 1);
    rectangles.SetUpdateOnIdle(true);
    geometry.SetUpdateOnIdle(true);
    layer.Update(kDt);
    EXPECT_EQ(rectangles.collisionResults.lineSegments.count, 0);
    EXPECT_EQ(geometry.collisionResults.lineSegments.count, 1);
    EXPECT_EQ(geometry.collisionResults.lineSegments[0].userId, 5u);
    // Tested once per frame although the segment is listed in several of the
    // object's cells.
    EXPECT_TRUE(layer.GetStaticLineSegment(1)->IsTested());
}

TEST_F(CollisionLayerTest, TestedFlagsAreThoseOfTheLastObjectTested)
{
    // Each object clears every flag before its own statics: after the frame
    // only the statics of the last object tested stay flagged, whatever the
    // earlier ones met, and a copy brought in flagged is cleared too.
    KelTest::AddStaticSegment(layer, {0, -20}, {0, 20});
    KelTest::AddStaticSegment(layer, {500, -20}, {500, 20});
    // Only this object exists, and it moves near the second segment, so only that segment is
    // flagged afterwards.
    Add({500, 0}, {505, 0});
    layer.Update(kDt);
    EXPECT_FALSE(layer.GetStaticLineSegment(1)->IsTested());
    EXPECT_TRUE(layer.GetStaticLineSegment(2)->IsTested());
    layer.AddObjectCopy(kKindStaticLineSegment, 2, {}, nullptr);
    ASSERT_TRUE(layer.GetStaticLineSegment(3)->IsTested());

    // A resting object near the first segment and a far moving one are added. The far one is
    // tested last and meets nothing, so every flag ends cleared.
    layer.RemoveDynamicObject(1);
    Add({0, 0}, {5, 0}).SetUpdateOnIdle(true);
    Add({300, 300}, {305, 300});
    layer.Update(kDt);
    EXPECT_FALSE(layer.GetStaticLineSegment(1)->IsTested());
    EXPECT_FALSE(layer.GetStaticLineSegment(2)->IsTested());
    EXPECT_FALSE(layer.GetStaticLineSegment(3)->IsTested());

    // With the far object gone, the object near the first segment is the last one tested and
    // leaves its segment flagged.
    layer.RemoveDynamicObject(2);
    layer.Update(kDt);
    EXPECT_TRUE(layer.GetStaticLineSegment(1)->IsTested());
}

TEST_F(CollisionLayerTest, FreedMovingPositionsAreReusedInOrder)
{
    for (int i = 0; i < 4; ++i)
        Add({}, {});
    // Removing 3, then 1, then 3 again and the absent 9 leaves two free positions: duplicate and
    // unknown removals are ignored.
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(1);
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(9);
    ASSERT_EQ(layer.GetDynamicObjects().GetFreePositions().size(), 2u);
    auto first = MakeObject(box->Get());
    auto second = MakeObject(box->Get());
    // Freed positions are taken in the order they were freed, 3 before 1. The next fresh position
    // stays at 5.
    EXPECT_EQ(CollisionObjectId::Unpack(AddToLayer(layer, std::move(first))).index, kDynamicObjectBand + 3);
    EXPECT_EQ(CollisionObjectId::Unpack(AddToLayer(layer, std::move(second))).index, kDynamicObjectBand + 1);
    EXPECT_EQ(layer.GetDynamicObject(1)->index, 1);
    EXPECT_EQ(layer.GetDynamicObjects().GetNext(), 5);

    // Statics are not reused; tables grow by their step.
    const std::int32_t circle = KelTest::AddStaticCircle(layer, {50, 50}, 5);
    // Removing the circle frees no position. The count starts at 1, as after the clear below, so
    // two circles give 3 even though one was removed.
    layer.RemoveStaticCircle(CollisionObjectId::Unpack(circle).index - kStaticCircleBand);
    KelTest::AddStaticCircle(layer, {50, 50}, 5);
    EXPECT_EQ(layer.GetCirclesNumber(), 3);
    // Thirty more moving objects grow the table to a capacity of 50.
    for (int i = 0; i < 30; ++i)
        Add({}, {});
    EXPECT_EQ(layer.GetDynamicObjects().GetCapacity(), 50);
}

TEST_F(CollisionLayerTest, CopiesByKind)
{
    DynamicObject& source = Add({}, {});
    source.SetZCollision(4);
    source.SetCenter({1, 1});
    int owner = 0;
    // The copy of object 1 takes position 2 and the owner as user data. Its position is (10, 10)
    // minus the source centre (1, 1), and it keeps the z 4 flag, with z 4 packed into its id.
    const std::int32_t id = layer.AddObjectCopy(kKindDynamicObject, 1, {10, 10}, &owner);
    DynamicObject* copy = layer.GetDynamicObject(CollisionObjectId::Unpack(id).index - kDynamicObjectBand);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->index, 2);
    EXPECT_EQ(copy->userData, &owner);
    EXPECT_EQ(copy->position, Math::Vector2D(9, 9));
    EXPECT_EQ(copy->GetCanCollid(4), 1);
    EXPECT_EQ(CollisionObjectId::Unpack(id).z, 4);
    // Copies of a missing moving index, of an empty static circle slot and of the tile-map kind
    // all return 0.
    EXPECT_EQ(layer.AddObjectCopy(kKindDynamicObject, 7, {}, nullptr), 0);
    EXPECT_EQ(layer.AddObjectCopy(kKindStaticCircle, 1, {}, nullptr), 0);
    EXPECT_EQ(layer.AddObjectCopy(kKindTileMap, 1, {}, nullptr), 0);
}

TEST_F(CollisionLayerTest, StaticPlacementInTheGrid)
{
    layer.SetPartition({}, 1000, 1000, 10, 10, 100);
    const LayerPartition& grid = layer.GetPartition();
    // A segment on the grid line x = 100 is listed in both cells it runs
    // through; one along y = 100 is listed in every cell it lies on the border
    // of, through the border test, though its ends are in the first and last.
    KelTest::AddStaticSegment(layer, {100, 50}, {100, 150});
    EXPECT_TRUE(Listed(grid.GetPartitionCell(1, 0).staticLineSegments, 1));
    EXPECT_TRUE(Listed(grid.GetPartitionCell(1, 1).staticLineSegments, 1));
    KelTest::AddStaticSegment(layer, {50, 100}, {350, 100});
    for (int column = 0; column <= 3; ++column)
        EXPECT_TRUE(Listed(grid.GetPartitionCell(column, 1).staticLineSegments, 2));
    EXPECT_FALSE(Listed(grid.GetPartitionCell(4, 1).staticLineSegments, 2));
    // A diagonal is listed only in the cells it crosses.
    KelTest::AddStaticSegment(layer, {10, 10}, {290, 190});
    EXPECT_TRUE(Listed(grid.GetPartitionCell(1, 0).staticLineSegments, 3));
    EXPECT_FALSE(Listed(grid.GetPartitionCell(0, 1).staticLineSegments, 3));

    // Centre 550 plus or minus 300 reaches x 850 in column 8 and y 250 in row 2. Those cells are
    // listed, while the cell holding the centre is not.
    KelTest::AddStaticCircle(layer, {550, 550}, 300);
    EXPECT_FALSE(Listed(grid.GetPartitionCell(5, 5).staticCircles, 1));
    EXPECT_TRUE(Listed(grid.GetPartitionCell(8, 5).staticCircles, 1));
    EXPECT_TRUE(Listed(grid.GetPartitionCell(5, 2).staticCircles, 1));

    // Damaged geometry lands in bounded cells.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and huge values are accepted without failing, and the circle count still rises to 3.
    KelTest::AddStaticCircle(layer, {nan, 1e30f}, 1e30f);
    KelTest::AddStaticSegment(layer, {nan, 0}, {1e30f, -1e30f});
    EXPECT_EQ(layer.GetCirclesNumber(), 3);

    // Clearing statics resets the circle count to 1, sets the segment table's capacity to 10 and
    // empties the cell lists. The layer still finds a segment added afterwards.
    layer.ClearStaticObjects();
    EXPECT_EQ(layer.GetCirclesNumber(), 1);
    EXPECT_EQ(layer.GetStaticLineSegments().GetCapacity(), 10);
    EXPECT_EQ(grid.GetPartitionCell(1, 0).staticLineSegments.GetCount(), 0);
    EXPECT_EQ(grid.GetPartitionCell(8, 5).staticCircles.GetCount(), 0);
    // Still usable.
    KelTest::AddStaticSegment(layer, {100, 50}, {100, 150});
    Add({100, 60}, {100, 60}).SetUpdateOnIdle(true);
    layer.Update(kDt);
    EXPECT_EQ(layer.GetDynamicObject(1)->collisionResults.lineSegments.count, 1);
}

TEST_F(CollisionLayerTest, DefaultGridAndFarPoses)
{
    // Without SetPartition a layer uses a default grid, in which x 650 lies in column 5 alone.
    DynamicObject& edge = Add({650, 50}, {650, 50});
    layer.Update(kDt);
    EXPECT_EQ(edge.firstCellColumn, 5);
    EXPECT_EQ(edge.lastCellColumn, 5);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The setters refuse NaN; the layer still copes with it in the field.
    DynamicObject& lost = Add({0, 0}, {0, 0});
    lost.position = {nan, 0};
    DynamicObject& far = Add({0, 0}, {1e30f, -1e30f});
    far.SetUpdateOnIdle(true);
    KelTest::AddStaticSegment(layer, {0, 0}, {600, 400});
    layer.Update(kDt);
    // Both the NaN pose and the huge jump get the maximum interpolation steps. The far object's
    // cells are clamped to columns 0 to 5 and row 0.
    EXPECT_EQ(lost.interpolationSteps, MaximumInterpolationValue);
    EXPECT_EQ(far.interpolationSteps, MaximumInterpolationValue);
    EXPECT_EQ(far.firstCellColumn, 0);
    EXPECT_EQ(far.lastCellColumn, 5);
    EXPECT_EQ(far.firstCellRow, 0);
    EXPECT_EQ(far.lastCellRow, 0);
}

TEST_F(CollisionLayerTest, ObjectsWithoutAFrameTakeNoPart)
{
    DynamicObject& framed = Add({0, 0}, {5, 5});
    DynamicObject& unframed = Add({0, 0}, {5, 5});
    // With these arguments the object ends up with no current frame.
    unframed.SetCurrentCollisionFrame(3, 0, false, false);
    layer.Update(kDt);
    EXPECT_EQ(unframed.currentFrame, nullptr);
    // An object without a frame is skipped. It forms no pair, and its pose is not committed while
    // the framed object's is.
    EXPECT_EQ(framed.pairCount, 0);
    // Its pose is not committed either.
    EXPECT_EQ(unframed.oldPosition, Math::Vector2D(0, 0));
    EXPECT_EQ(framed.oldPosition, Math::Vector2D(5, 5));
}

} // namespace
