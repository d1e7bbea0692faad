/*
 * Tests how resting dynamic objects, whose old and new poses match, are tested against each other
 * and against static circles and segments, and what record each side gets. The fixture builds each
 * object from its own single-frame actor tree, poses it at rest and prepares its frame. Most tests
 * then call the pair or static collide methods directly; the first runs a whole layer update
 * instead. The checks cover packed ids, user ids, contact points, normals and point counts in
 * collisionResults.
 */
#include "collision/CollisionLayer.h"
#include "collision/CollisionObjectId.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Collision2D;
using KelTest::Pose;

class RestingPairTests : public KelTest::CollisionTest
{
protected:
    // A resting object at `at` whose only frame holds what fill adds.
    template <typename Fill>
    DynamicObject& MakeResting(Math::Vector2D at, Fill fill)
    {
        trees.push_back(std::make_unique<KelTest::ActorTree>());
        CollisionFrame& frame = trees.back()->AddFrame(trees.back()->AddAnimation());
        // Spans -100 to 100 on both axes, larger than any shape these tests add.
        frame.SetBoundingRectangle(KelRect(100, -100, 100, -100), true);
        fill(frame);
        objects.push_back(KelTest::MakeObject(trees.back()->Get()));
        DynamicObject& object = *objects.back();
        // The same point as old and new position makes the object resting.
        Pose(object, at, at);
        // The tests call the collide methods directly rather than through a layer update, so the
        // frame is prepared here before the object is handed back.
        object.PrepareFrame();
        return object;
    }

    // Declared before objects, so the members are destroyed in reverse order and the trees outlive
    // the objects built from their actors.
    std::vector<std::unique_ptr<KelTest::ActorTree>> trees;
    std::vector<std::unique_ptr<DynamicObject>> objects;
};

TEST_F(RestingPairTests, RectanglesTouchingAlongAnEdgeDoNotCollide)
{
    auto box = KelTest::MakeBoxActor(10, 10);
    // At bx = 20 the test treats the boxes as meeting edge to edge with no overlap; at bx = 19
    // they share a strip, and the record's intersection must be at least 1 wide.
    for (float bx : {20.0f, 19.0f}) {
        SCOPED_TRACE(bx);
        CollisionLayer layer(2);
        auto aObject = KelTest::MakeObject(box->Get(), 0);
        auto bObject = KelTest::MakeObject(box->Get(), 0);
        DynamicObject& a = *aObject;
        DynamicObject& b = *bObject;
        // Only a updates on idle; b simply rests beside it.
        a.SetUpdateOnIdle(true);
        // Old and new orientation are equal, so a keeps 90 through the step and its record shows
        // contactOrientation 90.
        a.orientation = 90;
        a.oldOrientation = 90;
        KelTest::AddToLayer(layer, std::move(aObject), {0, 0});
        // Added at bx + 3, then moved to bx with old and new position equal, so b rests at bx.
        KelTest::AddToLayer(layer, std::move(bObject), {bx + 3, 0});
        a.SynchronizePose();
        b.SetOldPosition({bx, 0});
        b.SetPosition({bx, 0});
        layer.Update(1.0f / 60.0f);
        // One pair is tested in both cases; the touching case differs only in leaving no rectangle
        // record.
        ASSERT_EQ(a.pairCount, 1);
        const bool touching = bx == 20.0f;
        if (touching) {
            EXPECT_EQ(a.collisionResults.rectangles.count, 0);
            continue;
        }
        // Resting objects take one sub-step, tested at t = 1.
        EXPECT_EQ(a.interpolationSteps, 1);
        ASSERT_EQ(a.collisionResults.rectangles.count, 1);
        ASSERT_EQ(b.collisionResults.rectangles.count, 1);
        const BRECT_C& record = a.collisionResults.rectangles[0];
        EXPECT_EQ(record.contactPosition, a.position);
        EXPECT_EQ(record.contactOrientation, 90.0f);
        // Each side's record carries the other object's packed id: the dynamic band plus its
        // index, layer 2 and the other's zCollision (0 for a).
        EXPECT_EQ(record.id, CollisionObjectId::Pack(kDynamicObjectBand + b.index, 2, b.zCollision));
        EXPECT_GE(record.rectangleIntersection.right - record.rectangleIntersection.left, 1.0f);
        EXPECT_EQ(b.collisionResults.rectangles[0].id, CollisionObjectId::Pack(kDynamicObjectBand + a.index, 2, 0));
    }
}

TEST_F(RestingPairTests, CollinearOverlappingSegments)
{
    int ownerA = 0;
    int ownerB = 0;
    DynamicObject& a = MakeResting({0, 0}, [](CollisionFrame& f) { f.AddLineSegment({0, 0}, {10, 0}, 1, true); });
    DynamicObject& b = MakeResting({0, 0}, [](CollisionFrame& f) { f.AddLineSegment({5, 0}, {20, 0}, 2, true); });
    a.index = 1;
    b.index = 2;
    b.zCollision = 6;
    a.userData = &ownerA;
    b.userData = &ownerB;
    a.SetUpdateOnIdle(true);
    // The layer number 3 passed here goes into both packed ids, and a's updateOnIdle lets the
    // resting pair be tested.
    a.CollideDynamic(b, 3);
    ASSERT_EQ(a.collisionResults.geometries.count, 1);
    ASSERT_EQ(b.collisionResults.geometries.count, 1);
    const DGEO_C& aPair = a.collisionResults.geometries[0];
    const DGEO_C& bPair = b.collisionResults.geometries[0];
    EXPECT_EQ(aPair.id, CollisionObjectId::Pack(kDynamicObjectBand + 2, 3, 6));
    EXPECT_EQ(bPair.id, CollisionObjectId::Pack(kDynamicObjectBand + 1, 3, 0));
    EXPECT_EQ(aPair.otherUserData, &ownerB);
    EXPECT_EQ(bPair.otherUserData, &ownerA);
    EXPECT_EQ(aPair.contactPosition, a.oldPosition);
    ASSERT_EQ(aPair.currentLineSegmentsNumber, 1);
    ASSERT_EQ(bPair.currentLineSegmentsNumber, 1);
    EXPECT_EQ(aPair.currentCirclesNumber, 0);
    const LNS_C& aContact = aPair.lineSegments[0];
    const LNS_C& bContact = bPair.lineSegments[0];
    // The overlap of 0..10 and 5..20 runs from 5 to 10, so each side records the two ends of the
    // shared stretch.
    ASSERT_EQ(aContact.numberOfIntersectedPoints, 2);
    ASSERT_EQ(bContact.numberOfIntersectedPoints, 2);
    EXPECT_EQ(aContact.contactPoint[0], Math::Vector2D(10, 0));
    EXPECT_EQ(aContact.contactPoint[1], Math::Vector2D(5, 0));
    EXPECT_EQ(bContact.contactPoint[1], Math::Vector2D(5, 0));
    EXPECT_EQ(aContact.normal[0], Math::Vector2D(0, 1));
    EXPECT_EQ(aContact.normal[1], Math::Vector2D(0, 1));
    EXPECT_EQ(bContact.normal[0], Math::Vector2D(0, -1));
    EXPECT_EQ(aContact.userId, 2u);
    EXPECT_EQ(aContact.myLineSegmentUserId[0], 1u);
    EXPECT_EQ(bContact.userId, 1u);
    EXPECT_EQ(bContact.myLineSegmentUserId[0], 2u);
    // b owns only a segment, so its circle id slot holds kNoOwnShape.
    EXPECT_EQ(bContact.myCircleUserId[0], kNoOwnShape);

    // Without updateOnIdle a resting holder tests nothing.
    a.SetUpdateOnIdle(false);
    a.CollideDynamic(b, 3);
    // The count stays at 1: the earlier record is kept and no new one is added.
    EXPECT_EQ(a.collisionResults.geometries.count, 1);
}

TEST_F(RestingPairTests, SegmentsAgainstCirclesRecordByTheKindTouched)
{
    DynamicObject& a = MakeResting({0, 0}, [](CollisionFrame& f) { f.AddLineSegment({-10, 0}, {10, 0}, 1, true); });
    DynamicObject& b = MakeResting({0, 0}, [](CollisionFrame& f) { f.AddCircle({0, 0}, 5, 2, true); });
    EXPECT_TRUE(a.TestSegmentsCircles(b));
    // a owns no circles, so the reversed test finds nothing.
    EXPECT_FALSE(a.TestCirclesSegments(b));
    // Records are filed by the kind of shape touched: a's contact sits in circles, b's in
    // lineSegments.
    const CIR_C& aContact = a.collisionResults.geometries.Current().circles[0];
    const LNS_C& bContact = b.collisionResults.geometries.Current().lineSegments[0];
    EXPECT_EQ(a.collisionResults.geometries.Current().currentCirclesNumber, 1);
    EXPECT_EQ(b.collisionResults.geometries.Current().currentLineSegmentsNumber, 1);
    EXPECT_EQ(aContact.numberOfIntersectedPoints, 2);
    EXPECT_EQ(aContact.normal[0], Math::Vector2D(0, -1));
    EXPECT_EQ(aContact.myLineSegmentUserId[0], 1u);
    EXPECT_EQ(aContact.userId, 2u);
    EXPECT_EQ(bContact.normal[1], Math::Vector2D(0, 1));
    EXPECT_EQ(bContact.myCircleUserId[0], 2u);
    EXPECT_EQ(bContact.userId, 1u);
    // The reverse roles: b's circle against a's segment.
    EXPECT_TRUE(b.TestCirclesSegments(a));
    // The second call adds a further line-segment entry to b's current pair, at index 1.
    EXPECT_EQ(b.collisionResults.geometries.Current().lineSegments[1].normal[0], Math::Vector2D(0, 1));
}

TEST_F(RestingPairTests, CircleInsideAnotherIsNoContact)
{
    DynamicObject& big = MakeResting({0, 0}, [](CollisionFrame& f) { f.AddCircle({0, 0}, 10, 1, true); });
    DynamicObject& small = MakeResting({1, 0}, [](CollisionFrame& f) { f.AddCircle({0, 0}, 2, 2, true); });
    // The small circle's centre is 1 from big's and its radius is 2, so it lies wholly inside the
    // radius-10 circle; neither order reports a contact.
    EXPECT_FALSE(big.TestCirclesCircles(small));
    EXPECT_FALSE(small.TestCirclesCircles(big));
    StaticCollisionCircle around;
    around.SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(0, 0), 10.0f));
    // The same holds against a static circle of radius 10 around the small one: no record.
    small.CollideStaticCircle(around, 0);
    EXPECT_EQ(small.collisionResults.circles.count, 0);

    // Crossing circles give two points, normals from the other centre.
    DynamicObject& crossing = MakeResting({12, 0}, [](CollisionFrame& f) { f.AddCircle({0, 0}, 5, 3, true); });
    // The centres are 12 apart with radii 10 and 5; 12 is below 15 and above 5, so the boundaries
    // cross at two points.
    EXPECT_TRUE(crossing.TestCirclesCircles(big));
    const CIR_C& contact = crossing.collisionResults.geometries.Current().circles[0];
    EXPECT_EQ(contact.numberOfIntersectedPoints, 2);
    EXPECT_EQ(contact.normal[0], Math::Vector2D(1, 0));
    EXPECT_EQ(big.collisionResults.geometries.Current().circles[0].normal[1], Math::Vector2D(-1, 0));
}

TEST_F(RestingPairTests, StaticSegmentRecordHoldsAtMostFourContacts)
{
    DynamicObject& a = MakeResting({0, 0}, [](CollisionFrame& f) {
        f.AddLineSegment({0, 0}, {10, 0}, 1, true);
        f.AddLineSegment({20, 0}, {30, 0}, 2, true);
        f.AddLineSegment({40, 0}, {50, 0}, 3, true);
    });
    int owner = 0;
    StaticCollisionLineSegment segment;
    segment.SetGeometry(std::make_unique<Math::LineSegment2D>(Math::Vector2D(-5, 0), Math::Vector2D(60, 0)));
    segment.SetUserId(77);
    segment.SetZCollision(4);
    segment.SetUserData(&owner);
    StaticCollisionLineSegment apart;
    apart.SetGeometry(std::make_unique<Math::LineSegment2D>(Math::Vector2D(0, 50), Math::Vector2D(60, 50)));

    // The segment at y = 50 misses all three own segments and leaves no record.
    a.CollideStaticLineSegment(apart, 1);
    EXPECT_EQ(a.collisionResults.lineSegments.count, 0);
    a.CollideStaticLineSegment(segment, 1);
    ASSERT_EQ(a.collisionResults.lineSegments.count, 1);
    const LNS_C& record = a.collisionResults.lineSegments[0];
    // Six endpoints lie on the static segment, but the record keeps four; the test expects those
    // of the first and third own segments, not the second.
    EXPECT_EQ(record.numberOfIntersectedPoints, 4);
    const Math::Vector2D points[] = {{0, 0}, {10, 0}, {40, 0}, {50, 0}};
    const std::uint32_t ids[] = {1, 1, 3, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(record.contactPoint[k], points[k]);
        EXPECT_EQ(record.myLineSegmentUserId[k], ids[k]);
        EXPECT_EQ(record.normal[k], Math::Vector2D(0, 1));
    }
    // The id packs the static band plus the segment's serial number, layer 1 and its zCollision 4.
    EXPECT_EQ(record.id, CollisionObjectId::Pack(kStaticLineSegmentBand + segment.GetSerialNumber(), 1, 4));
    EXPECT_EQ(record.userId, 77u);
    EXPECT_EQ(record.otherUserData, &owner);
    EXPECT_EQ(record.contactPosition, a.oldPosition);
}

TEST_F(RestingPairTests, TangentSegmentCountsOneContact)
{
    DynamicObject& a = MakeResting({0, 0}, [](CollisionFrame& f) {
        f.AddLineSegment({-5, 10}, {5, 10}, 1, true);
        f.AddCircle({0, -13}, 3, 2, true);
    });
    StaticCollisionCircle circle;
    // The own segment at y = 10 grazes the top of this radius-10 circle. The own circle's centre
    // sits 13 = 10 + 3 below the origin, so it touches from outside. Each gives one point,
    // recorded in the order segment then circle.
    circle.SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(0, 0), 10.0f));
    a.CollideStaticCircle(circle, 0);
    ASSERT_EQ(a.collisionResults.circles.count, 1);
    const CIR_C& record = a.collisionResults.circles[0];
    // The segment touches at (0, 10); the circle touches from outside at (0, -10).
    ASSERT_EQ(record.numberOfIntersectedPoints, 2);
    EXPECT_NEAR(record.contactPoint[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(record.contactPoint[0].y, 10.0f, 1e-5f);
    EXPECT_EQ(record.myLineSegmentUserId[0], 1u);
    EXPECT_EQ(record.normal[0], Math::Vector2D(0, -1));
    EXPECT_NEAR(record.contactPoint[1].y, -10.0f, 1e-5f);
    EXPECT_EQ(record.myCircleUserId[1], 2u);
    // The circle's point carries kNoOwnShape in its segment id slot.
    EXPECT_EQ(record.myLineSegmentUserId[1], kNoOwnShape);
    EXPECT_EQ(record.normal[1], Math::Vector2D(0, -1));
    EXPECT_EQ(record.id, CollisionObjectId::Pack(kStaticCircleBand + circle.GetSerialNumber(), 0, 0));
}

} // namespace
