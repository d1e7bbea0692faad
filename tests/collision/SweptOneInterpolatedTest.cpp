/*
 * Tests the dispatch where only A moves and B's old and new poses are equal, so A is swept through
 * its sub-steps against B held still. Each contact A records is mirrored on B with the same point,
 * the reversed normal and the same depth. The tests cover a static shape giving the same answer as
 * a resting one, which object's thickness counts, several contacts at one fraction, segments
 * meeting face to face, and a path lying exactly along B's normal. They also check that a test
 * whose contact loses, or that comes later at the same fraction, leaves B no stale copy.
 */
#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Collision2D;
using KelTest::ExpectNear;
using KelTest::PoseFrame;
using KelTest::Rotated;
using Math::Vector2D;

class SweptOneInterpolated : public KelTest::CollisionTest
{
protected:
    // Every test here collides a single pair of objects, so the first geometry entry is that
    // pair's record.
    static const DGEO_C& PairOf(const DynamicObject& object) { return object.collisionResults.geometries.entries[0]; }

    KelTest::SweptScene scene;
};

TEST_F(SweptOneInterpolated, SegmentIntoACircleRecordsOnBothObjects)
{
    DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 5);
    DynamicObject& b = scene.AddCircle(5, 8, {3, -5});
    // A's segment drops 8, from y 6.3 to -1.7. B's circle (centre y -5, radius 5) tops out at y 0,
    // so the segment reaches it 6.3 of the way into the 8.
    PoseFrame(a, {0, 6.3f}, {0, -1.7f});
    PoseFrame(b, {0, 0}, {0, 0});
    a.CollideDynamic(b, 0);
    ASSERT_EQ(a.collisionResults.geometries.count, 1);
    ASSERT_EQ(PairOf(a).currentCirclesNumber, 1);
    ASSERT_EQ(PairOf(b).currentLineSegmentsNumber, 1);
    EXPECT_EQ(PairOf(a).currentLineSegmentsNumber, 0);
    EXPECT_EQ(PairOf(b).currentCirclesNumber, 0);
    const CIR_C& mine = PairOf(a).circles[0];
    const LNS_C& theirs = PairOf(b).lineSegments[0];
    EXPECT_EQ(mine.userId, 8u);
    EXPECT_EQ(mine.myLineSegmentUserId[0], 5u);
    EXPECT_EQ(theirs.userId, 5u);
    EXPECT_EQ(theirs.myCircleUserId[0], 8u);
    EXPECT_EQ(theirs.contactPoint[0], mine.contactPoint[0]);
    EXPECT_EQ(theirs.normal[0], -mine.normal[0]);
    EXPECT_EQ(theirs.penetrationDistance, mine.penetrationDistance);
    // B does not move, so its contact pose is simply its own resting pose.
    EXPECT_EQ(PairOf(b).contactPosition, Vector2D(0, 0));

    // The same geometry as a static circle gives the same contact.
    StaticCollisionCircle& fixed = scene.AddStaticCircle({3, -5}, 5);
    PoseFrame(a, {0, 6.3f}, {0, -1.7f});
    a.CollideStaticCircleInterpolated(fixed, 0);
    ASSERT_EQ(a.collisionResults.circles.count, 1);
    const CIR_C& still = a.collisionResults.circles[0];
    EXPECT_EQ(still.contactPoint[0], mine.contactPoint[0]);
    EXPECT_EQ(still.normal[0], mine.normal[0]);
    EXPECT_EQ(still.penetrationDistance, mine.penetrationDistance);
    // The static route finds the same fraction, so even the pose at contact matches.
    EXPECT_EQ(still.contactPosition, PairOf(a).contactPosition);
}

TEST_F(SweptOneInterpolated, TheOtherObjectStandsAtItsOldPoseInEverySubStep)
{
    // A's circle falls onto B's segment over 20 sub-steps; B's sub-step list
    // is never touched.
    DynamicObject& a = scene.AddCircle(5, 1);
    DynamicObject& b = scene.AddSegment({-50, 0}, {50, 0}, 2);
    PoseFrame(a, {0, 40}, {0, -10});
    PoseFrame(b, {0, 0}, {0, 0});
    // A degenerate marker segment: if the sweep wrote B's sub-step geometry, this value would
    // change.
    b.subStepLineSegments[0] = Math::LineSegment2D({7, 7}, {7, 7});
    a.CollideDynamic(b, 0);
    ASSERT_EQ(a.collisionResults.geometries.count, 1);
    EXPECT_EQ(b.subStepLineSegments[0].a, Vector2D(7, 7));
    // The lead point meets the segment after 35 of 50.
    ExpectNear(PairOf(a).contactPosition, {0, 5}, 1e-4f);
}

TEST_F(SweptOneInterpolated, OnlyTheMovingObjectsThicknessCounts)
{
    // The circles overlap by 1 at the start and by 1.5 at the end. That is within a thickness of
    // 2, so the pair counts only when the mover carries the 2.
    for (bool moverThick : {true, false}) {
        SCOPED_TRACE(moverThick);
        DynamicObject& a = scene.AddCircle(5, 1);
        DynamicObject& b = scene.AddCircle(5, 2);
        a.SetCollisionThickness(moverThick ? 2.0f : 0.0f);
        b.SetCollisionThickness(moverThick ? 0.0f : 2.0f);
        PoseFrame(a, {0, 9}, {0, 8.5f});
        PoseFrame(b, {0, 0}, {0, 0});
        a.CollideDynamic(b, 0);
        EXPECT_EQ(a.collisionResults.geometries.count, moverThick ? 1 : 0);
    }
}

TEST_F(SweptOneInterpolated, ContactsAtTheSameFractionGiveOneRecordEach)
{
    DynamicObject& a = scene.AddObject([](CollisionFrame& frame) {
        frame.AddCircle({-20, 0}, 5, 1, true);
        frame.AddCircle({20, 0}, 5, 2, true);
    });
    DynamicObject& b = scene.AddSegment({-50, 0}, {50, 0}, 3);
    // Both circles' lowest points go from y 0.5 to -0.5, so they reach the segment together half
    // way along.
    PoseFrame(a, {0, 5.5f}, {0, 4.5f});
    PoseFrame(b, {0, 0}, {0, 0});
    a.CollideDynamic(b, 0);
    ASSERT_EQ(PairOf(a).currentLineSegmentsNumber, 2);
    EXPECT_EQ(PairOf(a).lineSegments[0].myCircleUserId[0], 1u);
    EXPECT_EQ(PairOf(a).lineSegments[1].myCircleUserId[0], 2u);
    // The other object gets the last one only.
    ASSERT_EQ(PairOf(b).currentCirclesNumber, 1);
    EXPECT_EQ(PairOf(b).circles[0].userId, 2u);
    EXPECT_EQ(PairOf(b).circles[0].contactPoint[0], PairOf(a).lineSegments[1].contactPoint[0]);
}

TEST_F(SweptOneInterpolated, FaceToFaceGivesTwoPointsOnBothSides)
{
    DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 1);
    DynamicObject& b = scene.AddSegment({-50, 0}, {50, 0}, 2);
    // A's segment runs opposite to B's and crosses it from 0.5 above to 0.5 below, so both its
    // ends meet B.
    PoseFrame(a, {0, 0.5f}, {0, -0.5f});
    PoseFrame(b, {0, 0}, {0, 0});
    a.CollideDynamic(b, 0);
    ASSERT_EQ(PairOf(a).currentLineSegmentsNumber, 1);
    ASSERT_EQ(PairOf(b).currentLineSegmentsNumber, 1);
    EXPECT_EQ(PairOf(a).lineSegments[0].numberOfIntersectedPoints, 2);
    EXPECT_EQ(PairOf(a).lineSegments[0].normal[1], Vector2D(0, 1));
    EXPECT_EQ(PairOf(b).lineSegments[0].numberOfIntersectedPoints, 2);
    EXPECT_EQ(PairOf(b).lineSegments[0].normal[1], Vector2D(0, -1));
}

TEST_F(SweptOneInterpolated, FixedEndsOnAPathExactlyAlongTheOthersNormal)
{
    for (float degrees : {0.0f, -0.1f}) {
        SCOPED_TRACE(degrees);
        DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 1);
        DynamicObject& b = scene.AddSegment({-2, 0}, {2, 0}, 2);
        PoseFrame(a, {0, 1}, Vector2D(0, 1) + Rotated({0, -2}, degrees));
        PoseFrame(b, {0, 0}, {0, 0});
        // s starts at 2 and is read back after the call: 1 for the straight path, about 0.5 for
        // the slightly turned one.
        float s = 2.0f;
        ASSERT_TRUE(a.TestSegmentsSegmentsOneInterpolated(b, 1.0f, 1.0f, s));
        const DGEO_C& pair = PairOf(a);
        if (degrees == 0.0f) {
            EXPECT_EQ(s, 1.0f);
            ASSERT_EQ(pair.currentLineSegmentsNumber, 2);
            EXPECT_EQ(pair.lineSegments[0].contactPoint[0], Vector2D(2, -1));
            EXPECT_EQ(pair.lineSegments[1].contactPoint[0], Vector2D(-2, -1));
        } else {
            EXPECT_NEAR(s, 0.5f, 1e-4f);
            ASSERT_EQ(pair.currentLineSegmentsNumber, 1);
            EXPECT_EQ(pair.lineSegments[0].numberOfIntersectedPoints, 2);
        }
    }
}

TEST_F(SweptOneInterpolated, LaterTestsAtTheSameOrALaterFractionLeaveNoStaleRecord)
{
    struct Case
    {
        const char* name;
        // B's circle: overlapping A's segment at the start (fraction 0) or
        // met later; B's second segment: overlapping A's circle or not there.
        float circleY;
        bool secondSegment;
        int aCircles;
        int aSegments;
    };
    // A circleY of 4.5 puts B's circle top at y 0.5, already over A's segment by 0.5 at fraction
    // 0. A circleY of 5.5 puts it at -0.5, reached half way through A's drop of 1, which is later
    // than the fraction-0 segment contact, so it loses. The second segment at y -4.5 overlaps the
    // bottom of A's circle (y -5) by 0.5 from the start.
    const Case cases[] = {
        {"a later test at the same fraction, other kind", 4.5f, false, 1, 1},
        {"a later test at the same fraction, same kind", 100.0f, true, 0, 2},
        {"a later test whose contact loses", 5.5f, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A's segment ends lie 0.5 behind B's first segment at the start.
        DynamicObject& a = scene.AddObject([](CollisionFrame& frame) {
            frame.AddLineSegment({10, 0}, {-10, 0}, 1, true);
            frame.AddCircle({100, 0}, 5, 2, true);
        });
        DynamicObject& b = scene.AddObject([&](CollisionFrame& frame) {
            frame.AddLineSegment({-10, 0.5f}, {10, 0.5f}, 3, true);
            frame.AddCircle({0, -c.circleY}, 5, 4, true);
            if (c.secondSegment)
                frame.AddLineSegment({90, -4.5f}, {110, -4.5f}, 5, true);
        });
        a.SetCollisionThickness(2);
        PoseFrame(a, {0, 0}, {0, -1});
        PoseFrame(b, {0, 0}, {0, 0});
        // Filling with sentinels first lets ResultsAreSound catch any record that a count covers
        // but that no test wrote.
        KelTest::FillWithSentinels(a);
        KelTest::FillWithSentinels(b);
        a.CollideDynamic(b, 0);
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        EXPECT_EQ(PairOf(a).currentCirclesNumber, c.aCircles);
        EXPECT_GE(PairOf(a).currentLineSegmentsNumber, c.aSegments);
        EXPECT_TRUE(KelTest::ResultsAreSound(a));
        EXPECT_TRUE(KelTest::ResultsAreSound(b));
        // The other object holds one copy per test that wrote a contact.
        EXPECT_EQ(PairOf(b).currentLineSegmentsNumber + PairOf(b).currentCirclesNumber,
                  1 + (c.aCircles > 0 || c.secondSegment ? 1 : 0));
    }
}

} // namespace
