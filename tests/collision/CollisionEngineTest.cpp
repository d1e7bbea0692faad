/*
 * Tests for the collision engine's id-based interface. An object id packs an index, a z value and
 * a layer number. The tests check that ids naming no object are ignored by every call, and that
 * removal and z setting depend on the object's kind. They also cover pose setters, partition
 * sizing from screen sizes, updates and collision queries, and how Reset restarts layer numbers
 * and serial numbers. The fixture resets the engine and builds one 10 by 10 box actor. Its helpers
 * add a moving object with a chosen z, or a static circle of radius 5 at (50, 50).
 */
#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Collision2D;

class CollisionEngineTest : public KelTest::CollisionTest
{
protected:
    // Resetting here makes each test start with no layers, so layer numbers begin at 0.
    void SetUp() override
    {
        CollisionTest::SetUp();
        engine.Reset();
        box = KelTest::MakeBoxActor(10, 10);
    }

    std::int32_t AddMoving(std::int32_t layer, std::uint8_t z)
    {
        auto object = KelTest::MakeObject(box->Get());
        object->SetZCollision(z);
        // The object is released to the engine. The returned id is 0 when the engine refuses it,
        // as with a missing layer below.
        return engine.AddObject(object.release(), layer, {});
    }

    std::int32_t AddCircle(std::int32_t layer)
    {
        auto circle = std::make_unique<StaticCollisionCircle>();
        circle->SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(50, 50), 5.0f));
        return engine.AddObject(circle.release(), layer, {});
    }

    // Declared before the engine, so the engine and its objects are destroyed before the tree
    // their frames belong to.
    std::unique_ptr<KelTest::ActorTree> box;
    CollisionEngine engine;
};

TEST_F(CollisionEngineTest, IdsCarryBandLayerAndZ)
{
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.AddLayer(), 1);
    const std::int32_t id = AddMoving(1, 3);
    // The packed id is the index plus z shifted 16 bits plus layer shifted 24 bits.
    EXPECT_EQ(id, 9536 + (3 << 16) + (1 << 24));
    EXPECT_EQ(engine.GetObjectZCollision(id), 3);
    EXPECT_NE(engine.GetDynamicObject(id), nullptr);
    // Inside its layer the object takes the first moving position, 1.
    EXPECT_EQ(engine.GetDynamicObject(id)->index, 1);

    const CollisionObjectId parts = CollisionObjectId::Unpack(id);
    EXPECT_EQ(parts.index, 9536);
    EXPECT_EQ(parts.z, 3);
    EXPECT_EQ(parts.layer, 1);
    EXPECT_EQ(CollisionObjectId::Pack(parts.index, parts.layer, parts.z), id);
}

// Every id in the list names no object. Each query must answer null, false or 0, and each setter
// and removal must change nothing.
TEST_F(CollisionEngineTest, IdsNamingNothingChangeNothing)
{
    engine.AddLayer();
    const std::int32_t moving = AddMoving(0, 0);
    const std::int32_t circle = AddCircle(0);
    const std::int32_t unknownLayer = CollisionObjectId::Pack(9536, 7, 0);
    const std::int32_t lastLayer = CollisionObjectId::Pack(3536, 255, 0);
    for (std::int32_t id : {0, 534, 535, 3535, 9535, unknownLayer, lastLayer, CollisionObjectId::Pack(9600, 0, 0)}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(engine.GetObject(id), nullptr);
        EXPECT_EQ(engine.GetDynamicObjectResults(id), nullptr);
        EXPECT_FALSE(engine.ObjectInCollision(id));
        EXPECT_EQ(engine.AddObjectCopy(id, {}, nullptr), 0);
        EXPECT_EQ(engine.SetObjectZCollision(id, 9), 0);
        engine.SetObjectPosition(id, {1, 1});
        engine.SetObjectCenter(id, {1, 1});
        engine.SetObjectBoundingRectangle(id, KelRect(1, 1, 1, 1));
        // A rectangle asked for an unknown id reads as zeros.
        EXPECT_EQ(engine.GetObjectBoundingRectangle(id).right, 0.0f);
        engine.RemoveObject(id);
    }
    // Removing a whole range of ids that name nothing must leave both real objects in place, as
    // checked at the end.
    for (std::int32_t id = 6535; id <= 8534; ++id)
        engine.RemoveObject(id);
    // Layer indices naming no layer.
    engine.ClearStaticObjects(5);
    engine.ClearStaticObjects(-1);
    engine.SetLayerPartition(1, {}, 100, 100, 50);
    auto orphan = std::make_unique<StaticCollisionCircle>();
    // Adding to a layer that does not exist returns 0. The unique_ptr still owns the circle and
    // frees it.
    EXPECT_EQ(engine.AddObject(orphan.get(), 1, {}), 0);

    EXPECT_NE(engine.GetObject(moving), nullptr);
    EXPECT_NE(engine.GetObject(circle), nullptr);
    // The position setters above never reached the real object, so its position is still zero.
    EXPECT_EQ(engine.GetDynamicObject(moving)->position, Math::Vector2D());
}

// Each kind is removed through its own path, chosen from the id. Afterwards neither id finds an
// object.
TEST_F(CollisionEngineTest, RemoveObjectDestroysByBand)
{
    engine.AddLayer();
    const std::int32_t moving = AddMoving(0, 0);
    const std::int32_t circle = AddCircle(0);
    engine.RemoveObject(moving);
    engine.RemoveObject(circle);
    EXPECT_EQ(engine.GetObject(moving), nullptr);
    EXPECT_EQ(engine.GetObject(circle), nullptr);
}

TEST_F(CollisionEngineTest, ZCollisionByKind)
{
    engine.AddLayer();
    const std::int32_t moving = AddMoving(0, 3);
    const std::int32_t circle = AddCircle(0);
    // Both calls report success. The moving object stores 254 for the 255 asked, while the static
    // circle stores 255.
    EXPECT_EQ(engine.SetObjectZCollision(moving, 255), 1);
    EXPECT_EQ(engine.GetDynamicObject(moving)->zCollision, 254);
    EXPECT_EQ(engine.SetObjectZCollision(circle, 255), 1);
    EXPECT_EQ(static_cast<StaticCollisionCircle*>(engine.GetObject(circle))->GetZCollision(), 255);
    // The id still answers the z it was made with.
    EXPECT_EQ(engine.GetObjectZCollision(moving), 3);
    EXPECT_EQ(engine.GetObjectZCollision(circle), 0);
}

// The centre is subtracted from positions given by id: setting (100, 100) with centre (10, 0)
// stores (90, 100), and the old position (50, 50) stores (40, 50).
TEST_F(CollisionEngineTest, PosesAndRectanglesById)
{
    engine.AddLayer();
    const std::int32_t id = AddMoving(0, 0);
    DynamicObject& object = *engine.GetDynamicObject(id);
    engine.SetObjectCenter(id, {10, 0});
    engine.SetObjectPosition(id, {100, 100});
    engine.SetObjectOldPosition(id, {50, 50});
    engine.SetObjectOrientation(id, 30);
    engine.SetObjectOldOrientation(id, 20);
    EXPECT_EQ(object.position, Math::Vector2D(90, 100));
    EXPECT_EQ(object.oldPosition, Math::Vector2D(40, 50));
    EXPECT_EQ(object.orientation, 30.0f);
    EXPECT_EQ(object.oldOrientation, 20.0f);
    engine.SetObjectBoundingRectangle(id, KelRect(4, 3, 2, 1));
    EXPECT_EQ(engine.GetObjectBoundingRectangle(id).left, 3.0f);
    // The current rectangle is a separate field with its own getter, independent of the one set by
    // id.
    object.currentBoundingRectangle = KelRect(8, 7, 6, 5);
    EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(id).left, 7.0f);
}

TEST_F(CollisionEngineTest, LayerPartitionFromSizes)
{
    engine.AddLayer();
    // With cell size 50, 640 / 50 = 12.8 rounds up to 13 columns and 480 / 50 = 9.6 rounds up to
    // 10 rows.
    engine.SetLayerPartition(0, {5, 6}, 640, 480, 20);
    const LayerPartition& grid = engine.GetLayer(0)->GetPartition();
    EXPECT_EQ(grid.GetCellSize(), 50.0f);
    EXPECT_EQ(grid.GetColumns(), 13);
    EXPECT_EQ(grid.GetRows(), 10);
    EXPECT_EQ(grid.GetOrigin(), Math::Vector2D(5, 6));
}

TEST_F(CollisionEngineTest, UpdateWithoutLayersAndObjectInCollision)
{
    // Updating with no layers must do nothing harmful.
    engine.Update(0.016f);
    engine.AddLayer();
    auto first = KelTest::MakeObject(box->Get(), 0);
    auto second = KelTest::MakeObject(box->Get(), 0);
    // The first box moves to x 5 and the second sits at 12, close enough for their boxes to
    // overlap.
    KelTest::Pose(*first, {0, 0}, {5, 0});
    KelTest::Pose(*second, {12, 0}, {12, 0});
    const std::int32_t a = engine.AddObject(first.release(), 0, {5, 0});
    const std::int32_t b = engine.AddObject(second.release(), 0, {12, 0});
    engine.Update(0.016f);
    EXPECT_TRUE(engine.ObjectInCollision(a));
    EXPECT_TRUE(engine.ObjectInCollision(b));
    // The first rectangle record of a names the other object by its engine id.
    EXPECT_EQ(engine.GetDynamicObjectResults(a)->rectangles[0].id, b);
}

// Reset drops every layer, so layer numbers restart at 0. Static serial numbers start again at 1,
// and a copy takes the next serial, 3. The copy gets its own geometry, so removing it leaves the
// original circle of radius 5 intact.
TEST_F(CollisionEngineTest, ResetRestartsLayersAndSerials)
{
    engine.AddLayer();
    engine.AddLayer();
    AddCircle(1);
    engine.Reset();
    EXPECT_EQ(engine.GetLayerCount(), 0);
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.GetLayer(0)->GetLayerNumber(), 0);
    const std::int32_t first = AddCircle(0);
    const std::int32_t second = AddCircle(0);
    auto* firstCircle = static_cast<StaticCollisionCircle*>(engine.GetObject(first));
    EXPECT_EQ(firstCircle->GetSerialNumber(), 1);
    EXPECT_EQ(static_cast<StaticCollisionCircle*>(engine.GetObject(second))->GetSerialNumber(), 2);
    const std::int32_t copy = engine.AddObjectCopy(first, {}, nullptr);
    ASSERT_NE(copy, 0);
    auto* copied = static_cast<StaticCollisionCircle*>(engine.GetObject(copy));
    EXPECT_EQ(copied->GetSerialNumber(), 3);
    EXPECT_NE(copied->GetGeometry(), firstCircle->GetGeometry());
    engine.RemoveObject(copy);
    ASSERT_NE(firstCircle->GetGeometry(), nullptr);
    EXPECT_EQ(firstCircle->GetGeometry()->radius, 5.0f);
}

} // namespace
