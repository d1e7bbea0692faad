// Objects that barely move, or only turn, while lying on a segment: the
// points that do not travel within a sub-step decide by their overlap alone.

#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Collision2D;
using KelTest::ExpectNear;
using KelTest::PoseFrame;
using Math::Vector2D;

// The scenes stand away from the world's origin, which no result may depend on.
const Vector2D kSite(300, 50);

class SweptNearRest : public KelTest::CollisionTest
{
protected:
    KelTest::SweptScene scene;
    StaticCollisionLineSegment& floor = scene.AddStaticSegment(kSite + Vector2D(-100, 0), kSite + Vector2D(100, 0), 1);
};

TEST_F(SweptNearRest, CreepingOnASegmentKeepsAFiniteContactEveryFrame)
{
    // A box sunk 1 into the floor, within its thickness, drifting back and
    // forth by 1e-6 to 1e-2 per frame, now and then also a little down.
    // Near x = 0, where steps of 1e-6 still change a float position.
    const StaticCollisionLineSegment& ground = scene.AddStaticSegment({-100, 50}, {100, 50});
    DynamicObject& box = scene.AddBox(10, 10);
    box.SetCollisionThickness(4);
    Vector2D at(0, 59);
    for (int frame = 0; frame < 10000; ++frame) {
        const float step = std::pow(10.0f, -6.0f + static_cast<float>(frame % 5));
        const float sign = (frame / 5) % 2 == 0 ? 1.0f : -1.0f;
        const float down = frame % 7 == 0 && step <= 1e-4f ? step : 0.0f;
        const Vector2D next = at + Vector2D(sign * step, -down);
        PoseFrame(box, at, next);
        ASSERT_TRUE(box.interpolate) << "frame " << frame;
        KelTest::FillWithSentinels(box);
        box.CollideStaticLineSegmentInterpolated(ground, 0);
        ASSERT_EQ(box.collisionResults.lineSegments.count, 1) << "frame " << frame;
        ASSERT_TRUE(KelTest::ResultsAreSound(box)) << "frame " << frame;
        const LNS_C& record = box.collisionResults.lineSegments[0];
        ASSERT_EQ(record.normal[0], Vector2D(0, 1)) << "frame " << frame;
        ASSERT_NEAR(record.penetrationDistance, 1.0f, 0.2f) << "frame " << frame;
        box.CommitPose();
        at = next;
    }
}

TEST_F(SweptNearRest, WheelSpinningInPlace)
{
    // Sunk 0.5 into the floor, turning about its own centre.
    DynamicObject& wheel = scene.AddCircle(10, 3);
    wheel.SetCollisionThickness(4);
    PoseFrame(wheel, kSite + Vector2D(0, 9.5f), kSite + Vector2D(0, 9.5f), 0, 30);
    ASSERT_EQ(wheel.interpolationSteps, 20);
    KelTest::FillWithSentinels(wheel);
    wheel.CollideStaticLineSegmentInterpolated(floor, 0);
    ASSERT_EQ(wheel.collisionResults.lineSegments.count, 1);
    const LNS_C& record = wheel.collisionResults.lineSegments[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    EXPECT_EQ(record.normal[0], Vector2D(0, 1));
    EXPECT_NEAR(record.penetrationDistance, 0.5f, 1e-5f);
    ExpectNear(record.contactPoint[0], kSite + Vector2D(0, -0.5f), 1e-5f);
    EXPECT_EQ(record.myCircleUserId[0], 3u);
    // The overlap is there from the start.
    EXPECT_EQ(record.contactPosition, kSite + Vector2D(0, 9.5f));
    EXPECT_TRUE(KelTest::ResultsAreSound(wheel));

    // Spinning on another wheel that stands still, and on one that also spins.
    for (bool otherSpins : {false, true}) {
        SCOPED_TRACE(otherSpins);
        DynamicObject& other = scene.AddCircle(10, 4);
        PoseFrame(wheel, kSite + Vector2D(0, 9.5f), kSite + Vector2D(0, 9.5f), 0, 30);
        PoseFrame(other, kSite + Vector2D(0, -10), kSite + Vector2D(0, -10), 0, otherSpins ? -30.0f : 0.0f);
        KelTest::FillWithSentinels(wheel);
        KelTest::FillWithSentinels(other);
        wheel.CollideDynamic(other, 0);
        ASSERT_EQ(wheel.collisionResults.geometries.count, 1);
        const CIR_C& contact = wheel.collisionResults.geometries[0].circles[0];
        EXPECT_EQ(contact.normal[0], Vector2D(0, 1));
        ExpectNear(contact.contactPoint[0], kSite, 1e-5f);
        EXPECT_TRUE(KelTest::ResultsAreSound(wheel));
        EXPECT_TRUE(KelTest::ResultsAreSound(other));
    }
}

TEST_F(SweptNearRest, BoxTurningAboutACornerOnTheSegment)
{
    // Its lower left corner is the box's origin and lies on the floor.
    DynamicObject& box = scene.AddObject([](CollisionFrame& frame) {
        frame.AddLineSegment({0, 20}, {20, 20}, 1, true);
        frame.AddLineSegment({20, 20}, {20, 0}, 2, true);
        frame.AddLineSegment({20, 0}, {0, 0}, 3, true);
        frame.AddLineSegment({0, 0}, {0, 20}, 4, true);
    });
    box.SetCollisionThickness(4);
    for (float degrees : {-10.0f, 10.0f, 45.0f}) {
        SCOPED_TRACE(degrees);
        PoseFrame(box, kSite, kSite, 0, degrees);
        KelTest::FillWithSentinels(box);
        box.CollideStaticLineSegmentInterpolated(floor, 0);
        EXPECT_EQ(box.collisionResults.lineSegments.count, 1);
        EXPECT_TRUE(KelTest::ResultsAreSound(box));
    }
}

} // namespace
