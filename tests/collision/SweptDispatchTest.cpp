#include "collision/CollisionLayer.h"
#include "collision/CollisionObjectId.h"
#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Collision2D;
using KelTest::ExpectNear;
using KelTest::PoseFrame;
using Math::Vector2D;

constexpr std::uint8_t kLayer = 2;

class SweptDispatch : public KelTest::CollisionTest
{
protected:
    KelTest::SweptScene scene;
};

enum class Family
{
    BothInterpolated,
    OneInterpolated,
    Resting,
    Nothing,
};

struct DispatchCase
{
    bool aMoves;
    bool bMoves;
    bool aIdle;
    Family family;
};

TEST_F(SweptDispatch, InterpolationFlagsChooseTheFamily)
{
    // Two circles of radius 5 overlapping by 1 at their old poses, each
    // moving (when it moves) towards the other; both accept overlaps of 2.
    const DispatchCase cases[] = {
        {true, true, false, Family::BothInterpolated}, {true, true, true, Family::BothInterpolated},
        {true, false, false, Family::OneInterpolated}, {true, false, true, Family::OneInterpolated},
        {false, true, true, Family::Resting},          {false, false, true, Family::Resting},
        {false, true, false, Family::Nothing},         {false, false, false, Family::Nothing},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aMoves << c.bMoves << c.aIdle);
        DynamicObject& a = scene.AddCircle(5, 1);
        DynamicObject& b = scene.AddCircle(5, 2);
        a.SetCollisionThickness(2);
        b.SetCollisionThickness(2);
        a.SetUpdateOnIdle(c.aIdle);
        PoseFrame(a, {0, 0}, c.aMoves ? Vector2D(3, 0) : Vector2D(0, 0));
        PoseFrame(b, {9, 0}, c.bMoves ? Vector2D(2, 0) : Vector2D(9, 0));
        a.CollideDynamic(b, kLayer);
        if (c.family == Family::Nothing) {
            EXPECT_EQ(a.collisionResults.geometries.count, 0);
            EXPECT_EQ(b.collisionResults.geometries.count, 0);
            continue;
        }
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        ASSERT_EQ(b.collisionResults.geometries.count, 1);
        const DGEO_C& aPair = a.collisionResults.geometries[0];
        const DGEO_C& bPair = b.collisionResults.geometries[0];
        EXPECT_EQ(aPair.id, CollisionObjectId::Pack(b.index + kDynamicObjectBand, kLayer, 0));
        ASSERT_EQ(aPair.currentCirclesNumber, 1);
        ASSERT_EQ(bPair.currentCirclesNumber, 1);
        EXPECT_EQ(aPair.contactPosition, Vector2D(0, 0));
        switch (c.family) {
        case Family::BothInterpolated:
            // A overlaps at time 0; B, not heading anywhere in a leg of its
            // own, takes the contact at the end of the first of 7 sub-steps.
            EXPECT_EQ(a.interpolationSteps, 3);
            EXPECT_EQ(b.interpolationSteps, 7);
            ExpectNear(bPair.contactPosition, b.GetTransformAt({}, 1.0f / 7.0f), 1e-5f);
            EXPECT_EQ(aPair.circles[0].numberOfIntersectedPoints, 1);
            break;
        case Family::OneInterpolated:
            EXPECT_EQ(bPair.contactPosition, Vector2D(9, 0));
            EXPECT_EQ(aPair.circles[0].numberOfIntersectedPoints, 1);
            ExpectNear(aPair.circles[0].contactPoint[0], {4, 0}, 1e-5f);
            break;
        default:
            // The tests without motion: both crossing points, no depth.
            EXPECT_EQ(bPair.contactPosition, Vector2D(9, 0));
            EXPECT_EQ(aPair.circles[0].numberOfIntersectedPoints, 2);
            break;
        }
    }
}

TEST_F(SweptDispatch, PairSubStepsFollowTheFinerMotion)
{
    // Steps 3 and 7: 7 sub-steps of 1/7. In the third, A's circle meets B's
    // half way along A's move.
    DynamicObject& a = scene.AddCircle(1, 1);
    DynamicObject& b = scene.AddCircle(1, 2);
    const float x = 4.0f + 7.5f / 7.0f;
    PoseFrame(a, {0, 0}, {3, 0});
    PoseFrame(b, {x, 0}, {x - 7, 0});
    a.CollideDynamic(b, kLayer);
    ASSERT_EQ(a.collisionResults.geometries.count, 1);
    const float dt = 1.0f / 7.0f;
    const float time = 2.0f * dt + dt * 0.5f;
    ExpectNear(a.collisionResults.geometries[0].contactPosition, a.GetTransformAt({}, time), 1e-5f);
    EXPECT_EQ(a.collisionResults.geometries[0].contactOrientation, 0.0f);
    // B got the contact handed over at the end of that sub-step.
    ExpectNear(b.collisionResults.geometries[0].contactPosition, b.GetTransformAt({}, 3.0f * dt), 1e-5f);
}

TEST_F(SweptDispatch, AnObjectWithoutAContactTakesTheOthersTime)
{
    {
        // A's second circle meets B's; B was heading towards A's first
        // circle without touching it, so it takes A's time, not the end of
        // the sub-step.
        DynamicObject& a = scene.AddObject([](CollisionFrame& frame) {
            frame.AddCircle({-10, 0}, 1, 1, true);
            frame.AddCircle({0, 0}, 1, 2, true);
        });
        DynamicObject& b = scene.AddCircle(1, 3);
        PoseFrame(a, {0, 0}, {4, 0});
        PoseFrame(b, {5.4f, 0}, {4.4f, 0});
        a.CollideDynamic(b, kLayer);
        ASSERT_EQ(b.collisionResults.geometries.count, 1);
        const float aTime = a.collisionResults.geometries[0].contactPosition.x / 4.0f;
        EXPECT_NEAR(aTime, 0.5f + 0.25f * 0.9f, 1e-5f);
        ExpectNear(b.collisionResults.geometries[0].contactPosition, b.GetTransformAt({}, aTime), 1e-5f);
    }
    {
        // The reverse: B's fast circle meets A's, which was heading towards
        // it too.
        DynamicObject& a = scene.AddCircle(1, 1);
        DynamicObject& b = scene.AddCircle(1, 2);
        PoseFrame(a, {0, 0}, {1, 0});
        PoseFrame(b, {10, 0}, {2.5f, 0});
        a.CollideDynamic(b, kLayer);
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        const float bTime = (10.0f - b.collisionResults.geometries[0].contactPosition.x) / 7.5f;
        EXPECT_NEAR(bTime, (7.0f + 0.4375f / 0.9375f) / 8.0f, 1e-5f);
        ExpectNear(a.collisionResults.geometries[0].contactPosition, a.GetTransformAt({}, bTime), 1e-5f);
    }
}

TEST_F(SweptDispatch, AllFourTestsOfTheLastSubStepRun)
{
    // Segments and circles both overlap at the start within the thickness:
    // the first test already hits, the last one still adds its contact.
    const auto fill = [](CollisionFrame& frame) {
        frame.AddLineSegment({10, 0}, {-10, 0}, 1, true);
        frame.AddCircle({100, 0}, 5, 2, true);
    };
    for (bool bMoves : {true, false}) {
        SCOPED_TRACE(bMoves);
        DynamicObject& a = scene.AddObject(fill);
        // B's segment lies 0.5 above A's, facing up; its circle overlaps
        // A's circle by 0.5 below it.
        DynamicObject& b = scene.AddObject([](CollisionFrame& frame) {
            frame.AddLineSegment({-10, 0}, {10, 0}, 3, true);
            frame.AddCircle({100, -10}, 5, 4, true);
        });
        a.SetCollisionThickness(2);
        b.SetCollisionThickness(2);
        PoseFrame(a, {0, 9.5f}, {0, 8.5f});
        PoseFrame(b, {0, 10}, bMoves ? Vector2D(0.5f, 10) : Vector2D(0, 10));
        a.CollideDynamic(b, kLayer);
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        const DGEO_C& pair = a.collisionResults.geometries[0];
        EXPECT_GE(pair.currentLineSegmentsNumber, 1);
        EXPECT_EQ(pair.currentCirclesNumber, 1);
        EXPECT_TRUE(KelTest::ResultsAreSound(a));
        EXPECT_TRUE(KelTest::ResultsAreSound(b));
    }
}

TEST_F(SweptDispatch, AContactThatGivesWayTakesItsCopyOnTheOtherObjectWithIt)
{
    // In one sub-step A's segment meets B's at 0.8 (the first test) and A's
    // circle meets B's at 0.2 (the last): only the circle contact is A's,
    // and B keeps no copy of the segment contact that never happened.
    for (bool bMoves : {false, true}) {
        SCOPED_TRACE(bMoves);
        const auto fill = [](Vector2D segmentA, Vector2D segmentB, Vector2D centre) {
            return [=](CollisionFrame& frame) {
                frame.AddLineSegment(segmentA, segmentB, 1, true);
                frame.AddCircle(centre, 1, 2, true);
            };
        };
        DynamicObject& a = scene.AddObject(fill({0, 5}, {0, -5}, {0, 100}));
        DynamicObject& b = scene.AddObject(fill({0, -5}, {0, 5}, {-4, 100}));
        PoseFrame(a, {0, 0}, {10, 0});
        // B, when it moves, moves away from A.
        PoseFrame(b, {8, 0}, bMoves ? Vector2D(8.5f, 0) : Vector2D(8, 0));
        a.interpolationSteps = 1;
        b.interpolationSteps = 1;
        a.CollideDynamic(b, kLayer);
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        ASSERT_EQ(b.collisionResults.geometries.count, 1);
        const DGEO_C& aPair = a.collisionResults.geometries[0];
        const DGEO_C& bPair = b.collisionResults.geometries[0];
        ExpectNear(aPair.contactPosition, {2, 0}, 1e-4f);
        EXPECT_EQ(aPair.currentLineSegmentsNumber, 0);
        ASSERT_EQ(aPair.currentCirclesNumber, 1);
        EXPECT_EQ(bPair.currentLineSegmentsNumber, 0);
        ASSERT_EQ(bPair.currentCirclesNumber, 1);
        EXPECT_EQ(bPair.circles[0].contactPoint[0], aPair.circles[0].contactPoint[0]);
        EXPECT_EQ(bPair.circles[0].normal[0], -aPair.circles[0].normal[0]);
        EXPECT_TRUE(KelTest::ResultsAreSound(b));
    }
}

TEST_F(SweptDispatch, TheLayerFrameRunsTheSweptTests)
{
    // A box falling fast through a floor, and two circles meeting in the air.
    CollisionLayer layer(kLayer);
    KelTest::AddStaticSegment(layer, {0, 100}, {400, 100}, 7);
    auto box = KelTest::MakeBoxActor(10, 10);
    auto ball = KelTest::MakeCircleActor(5);
    const auto add = [&](KelTest::ActorTree& actor, Vector2D from, Vector2D to) -> DynamicObject& {
        auto object = KelTest::MakeObject(actor.Get());
        DynamicObject& stored = *object;
        KelTest::AddToLayer(layer, std::move(object), to);
        stored.SetOldPosition(from);
        return stored;
    };
    DynamicObject& falling = add(*box, {50, 140}, {50, 60});
    DynamicObject& left = add(*ball, {200, 300}, {230, 300});
    DynamicObject& right = add(*ball, {260, 300}, {230, 300});
    layer.Update(1.0f / 60.0f);
    ASSERT_EQ(falling.collisionResults.lineSegments.count, 1);
    const LNS_C& record = falling.collisionResults.lineSegments[0];
    EXPECT_EQ(record.userId, 7u);
    EXPECT_EQ(CollisionObjectId::Unpack(record.id).layer, kLayer);
    ExpectNear(record.contactPosition, {50, 110}, 1e-3f);
    ASSERT_EQ(left.collisionResults.geometries.count, 1);
    ASSERT_EQ(right.collisionResults.geometries.count, 1);
    // In the seventeenth of 20 sub-steps the right circle's leg meets the
    // left one where it ended the sub-step, a third of the way along; the
    // left circle, heading there too, takes that time.
    ExpectNear(right.collisionResults.geometries[0].contactPosition, {235.5f, 300}, 1e-3f);
    ExpectNear(left.collisionResults.geometries[0].contactPosition, {224.5f, 300}, 1e-3f);
}

} // namespace
