#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Collision2D;
using KelTest::ExpectNear;
using KelTest::PoseFrame;
using KelTest::Rotated;
using Math::Vector2D;

// One call of a test covering the whole frame as a single sub-step, and what
// it left in the fractions and hit flags.
struct CallResult
{
    float sA = 2.0f;
    float sB = 2.0f;
    bool hitA = false;
    bool hitB = false;
};

class SweptBothInterpolated : public KelTest::CollisionTest
{
protected:
    static CallResult SegmentsSegments(DynamicObject& a, DynamicObject& b)
    {
        CallResult r;
        a.TestSegmentsSegmentsInterpolated(b, 1.0f, 1.0f, r.sA, r.sB, 1, r.hitA, r.hitB);
        return r;
    }

    static CallResult SegmentsCircles(DynamicObject& s, DynamicObject& d)
    {
        CallResult r;
        s.TestSegmentsCirclesInterpolated(d, 1.0f, 1.0f, r.sA, r.sB, 1, r.hitA, r.hitB);
        return r;
    }

    static CallResult CirclesCircles(DynamicObject& a, DynamicObject& b)
    {
        CallResult r;
        a.TestCirclesCirclesInterpolated(b, 1.0f, 1.0f, r.sA, r.sB, r.hitA, r.hitB);
        return r;
    }

    static const DGEO_C& PairOf(const DynamicObject& object) { return object.collisionResults.geometries.entries[0]; }

    KelTest::SweptScene scene;
};

// ---- Circles ------------------------------------------------------------------

TEST_F(SweptBothInterpolated, CrossingPathsTouchWhereTheyFirstMeet)
{
    // A crosses B's path quickly while B moves slowly across A's; at the
    // sub-step poses around the meeting they overlap deeply.
    DynamicObject& a = scene.AddCircle(2, 1);
    DynamicObject& b = scene.AddCircle(2, 2);
    PoseFrame(a, {-50, 0}, {50, 0});
    PoseFrame(b, {0, -10}, {0, 10});
    a.CollideDynamic(b, 0);
    ASSERT_EQ(a.collisionResults.geometries.count, 1);
    const float time = (a.collisionResults.geometries[0].contactPosition.x + 50.0f) / 100.0f;
    // The exact first touch is at 0.4608; the sub-step holds B at its start.
    EXPECT_NEAR(time, 0.4608f, 1e-3f);
    const Vector2D aAt = a.GetTransformAt({}, time);
    const Vector2D bAt = b.GetTransformAt({}, time);
    EXPECT_NEAR((aAt - bAt).Length(), 4.0f, 0.1f);
    const CIR_C& contact = a.collisionResults.geometries[0].circles[0];
    EXPECT_NEAR((contact.contactPoint[0] - aAt).Length(), 2.0f, 0.1f);
    EXPECT_GT(Math::Dot(contact.normal[0], aAt - bAt), 0.0f);
    // Each pair record carries where the other object stood at the contact.
    ASSERT_EQ(b.collisionResults.geometries.count, 1);
    EXPECT_EQ(a.collisionResults.geometries[0].otherContactPosition, b.collisionResults.geometries[0].contactPosition);
    EXPECT_EQ(b.collisionResults.geometries[0].otherContactPosition, a.collisionResults.geometries[0].contactPosition);
}

TEST_F(SweptBothInterpolated, AHitInTheFirstPairEndsTheSecondLegsAndIsHandedOver)
{
    DynamicObject& a = scene.AddCircle(1, 1);
    DynamicObject& b = scene.AddObject([](CollisionFrame& frame) {
        frame.AddCircle({2.5f, 0}, 1, 11, true);
        // Moving down into A's circle: only its second leg would find it.
        frame.AddCircle({2, 3.5f}, 1, 12, true);
    });
    PoseFrame(a, {0, 0}, {2, 0});
    PoseFrame(b, {0, 0}, {0, -2});
    const CallResult r = CirclesCircles(a, b);
    EXPECT_TRUE(r.hitA);
    EXPECT_TRUE(r.hitB);
    EXPECT_FLOAT_EQ(r.sA, 0.25f);
    EXPECT_EQ(r.sB, 1.0f);
    ASSERT_EQ(PairOf(a).currentCirclesNumber, 1);
    ASSERT_EQ(PairOf(b).currentCirclesNumber, 1);
    const CIR_C& mine = PairOf(a).circles[0];
    const CIR_C& theirs = PairOf(b).circles[0];
    ExpectNear(mine.contactPoint[0], {1.5f, 0}, 1e-5f);
    ExpectNear(mine.normal[0], {-1, 0}, 1e-6f);
    EXPECT_EQ(theirs.contactPoint[0], mine.contactPoint[0]);
    EXPECT_EQ(theirs.normal[0], -mine.normal[0]);
    EXPECT_EQ(theirs.penetrationDistance, mine.penetrationDistance);
    EXPECT_EQ(mine.userId, 11u);
    EXPECT_EQ(mine.myCircleUserId[0], 1u);
    EXPECT_EQ(theirs.userId, 1u);
    EXPECT_EQ(theirs.myCircleUserId[0], 11u);

    // Without the first pair's hit, the second leg finds B's own contact.
    DynamicObject& alone = scene.AddObject([](CollisionFrame& frame) { frame.AddCircle({2, 3.5f}, 1, 12, true); });
    PoseFrame(alone, {0, 0}, {0, -2});
    PoseFrame(a, {0, 0}, {2, 0});
    const CallResult second = CirclesCircles(a, alone);
    EXPECT_FALSE(second.hitA);
    EXPECT_TRUE(second.hitB);
    EXPECT_FLOAT_EQ(second.sB, 0.75f);
}

// ---- Segments against circles ----------------------------------------------------

TEST_F(SweptBothInterpolated, SegmentWithItsBackLeadingPassesThroughACircle)
{
    for (bool backLeads : {true, false}) {
        SCOPED_TRACE(backLeads);
        DynamicObject& segment = backLeads ? scene.AddSegment({-10, 0}, {10, 0}, 1)
                                           : scene.AddSegment({10, 0}, {-10, 0}, 1);
        DynamicObject& circle = scene.AddCircle(5, 2);
        // It ends inside the circle.
        PoseFrame(segment, {0, 8}, {0, 3});
        PoseFrame(circle, {0, 0}, {0.5f, 0});
        const CallResult r = SegmentsCircles(segment, circle);
        EXPECT_EQ(r.hitA, !backLeads);
        EXPECT_EQ(PairOf(segment).currentCirclesNumber, backLeads ? 0 : 1);
        EXPECT_EQ(PairOf(circle).currentLineSegmentsNumber, backLeads ? 0 : 1);
    }
}

TEST_F(SweptBothInterpolated, ACircleFromASegmentsBackMeetsOnlyItsEnds)
{
    // The segment's front faces up.
    const auto segmentFrame = [](CollisionFrame& frame) { frame.AddLineSegment({-10, 0}, {10, 0}, 1, true); };
    for (bool fromBelow : {true, false}) {
        SCOPED_TRACE(fromBelow);
        DynamicObject& segment = scene.AddObject(segmentFrame);
        DynamicObject& circle = scene.AddCircle(2, 2);
        PoseFrame(segment, {0, 0}, {0, 0});
        PoseFrame(circle, {0, fromBelow ? -5.0f : 5.0f}, {0, fromBelow ? 5.0f : -5.0f});
        const CallResult r = SegmentsCircles(segment, circle);
        EXPECT_EQ(r.hitB, !fromBelow);
    }

    // Turning about (11, -2), B's circle sweeps up across the segment's end
    // (10, 0) from below: the end-point test catches it there.
    DynamicObject& segment = scene.AddObject(segmentFrame);
    DynamicObject& circle = scene.AddCircle(2.5f, 2, {1, -1});
    PoseFrame(segment, {0, 0}, {0, 0});
    PoseFrame(circle, {11, -2}, {11, -2}, 0, 90);
    CallResult r;
    float i = 1;
    for (; i <= 20 && !r.hitA && !r.hitB; ++i)
        segment.TestSegmentsCirclesInterpolated(circle, 0.05f, i, r.sA, r.sB, 20, r.hitA, r.hitB);
    ASSERT_TRUE(r.hitB);
    ASSERT_EQ(PairOf(circle).currentLineSegmentsNumber, 1);
    const LNS_C& contact = PairOf(circle).lineSegments[0];
    EXPECT_EQ(contact.contactPoint[0], Vector2D(10, 0));
    EXPECT_EQ(contact.userId, 1u);
    EXPECT_EQ(contact.myCircleUserId[0], 2u);
    // From the segment's end towards the circle's centre at the touch.
    const Vector2D centre = circle.GetTransformAt({1, -1}, (i - 2.0f + r.sB) * 0.05f);
    EXPECT_GT(Math::Dot(contact.normal[0], centre - Vector2D(10, 0)), 0.99f * (centre - Vector2D(10, 0)).Length());
}

TEST_F(SweptBothInterpolated, SegmentEndEnteringACircle)
{
    // The segment's front faces -x, its upper end (0, 0) runs into the
    // circle; the circle's centre lies beyond that end.
    DynamicObject& segment = scene.AddSegment({0, -10}, {0, 0}, 1);
    DynamicObject& circle = scene.AddCircle(2.5f, 2);
    PoseFrame(segment, {0, 0}, {-2, 0});
    PoseFrame(circle, {-3, 2}, {-3, 2});
    const CallResult r = SegmentsCircles(segment, circle);
    ASSERT_TRUE(r.hitA);
    // Entry distance 1.5 of a travel of 2.
    EXPECT_FLOAT_EQ(r.sA, 0.75f);
    const CIR_C& contact = PairOf(segment).circles[0];
    ExpectNear(contact.contactPoint[0], {-1.5f, 0}, 1e-5f);
    ExpectNear(contact.normal[0], {0.6f, -0.8f}, 1e-5f);
}

// ---- Segments against segments ---------------------------------------------------

TEST_F(SweptBothInterpolated, SegmentsMeetOnlyFrontToFront)
{
    struct Case
    {
        bool fixedFacesUp;
        bool movingFacesDown;
        bool hit;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.fixedFacesUp << c.movingFacesDown);
        DynamicObject& moving = c.movingFacesDown ? scene.AddSegment({10, 0.5f}, {-10, 0}, 1)
                                                  : scene.AddSegment({-10, 0}, {10, 0.5f}, 1);
        DynamicObject& fixed = c.fixedFacesUp ? scene.AddSegment({-50, 0}, {50, 0}, 2)
                                              : scene.AddSegment({50, 0}, {-50, 0}, 2);
        PoseFrame(moving, {0, 1}, {0, -1});
        PoseFrame(fixed, {0, 0}, {0.5f, 0});
        const CallResult r = SegmentsSegments(moving, fixed);
        EXPECT_EQ(r.hitA || r.hitB, c.hit);
    }
}

TEST_F(SweptBothInterpolated, FaceToFaceGivesOneContactOfTwoPoints)
{
    DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 1);
    DynamicObject& b = scene.AddSegment({-50, 0}, {50, 0}, 2);
    PoseFrame(a, {0, 1}, {0, -1});
    PoseFrame(b, {0, 0}, {0.5f, 0});
    SegmentsSegments(a, b);
    ASSERT_EQ(PairOf(a).currentLineSegmentsNumber, 1);
    ASSERT_EQ(PairOf(b).currentLineSegmentsNumber, 1);
    const LNS_C& mine = PairOf(a).lineSegments[0];
    ASSERT_EQ(mine.numberOfIntersectedPoints, 2);
    EXPECT_EQ(mine.normal[0], Vector2D(0, 1));
    EXPECT_EQ(mine.normal[1], Vector2D(0, 1));
    EXPECT_EQ(mine.myLineSegmentUserId[0], 1u);
    EXPECT_EQ(mine.userId, 2u);
    const LNS_C& theirs = PairOf(b).lineSegments[0];
    ASSERT_EQ(theirs.numberOfIntersectedPoints, 2);
    EXPECT_EQ(theirs.contactPoint[1], mine.contactPoint[1]);
    EXPECT_EQ(theirs.normal[1], Vector2D(0, -1));
    EXPECT_EQ(theirs.myLineSegmentUserId[0], 2u);
}

TEST_F(SweptBothInterpolated, FixedEndSweptByTheMovingSegmentsInterior)
{
    // The fixed segment is short and tilted: its higher end B is met first.
    DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 1);
    DynamicObject& b = scene.AddSegment({-2, 0}, {2, 0.5f}, 2);
    PoseFrame(a, {0, 2}, {0.1f, -2});
    PoseFrame(b, {0, 0}, {0, 0});
    const CallResult r = SegmentsSegments(a, b);
    ASSERT_TRUE(r.hitA);
    ASSERT_EQ(PairOf(a).currentLineSegmentsNumber, 1);
    const LNS_C& contact = PairOf(a).lineSegments[0];
    ASSERT_EQ(contact.numberOfIntersectedPoints, 1);
    EXPECT_EQ(contact.contactPoint[0], Vector2D(2, 0.5f));
    ExpectNear(contact.normal[0], {0, 1}, 1e-6f);
    EXPECT_NEAR(r.sA, 1.5f / 4.0f, 1e-3f);
}

TEST_F(SweptBothInterpolated, FixedEndsOnAPathExactlyAlongTheNormal)
{
    // A moves straight down onto B's short segment lying within its span.
    for (float degrees : {0.0f, -0.1f}) {
        SCOPED_TRACE(degrees);
        DynamicObject& a = scene.AddSegment({10, 0}, {-10, 0}, 1);
        DynamicObject& b = scene.AddSegment({-2, 0}, {2, 0}, 2);
        PoseFrame(a, {0, 1}, Vector2D(0, 1) + Rotated({0, -2}, degrees));
        PoseFrame(b, {0, 0}, {0, 0});
        const CallResult r = SegmentsSegments(a, b);
        ASSERT_TRUE(r.hitA);
        const DGEO_C& pair = PairOf(a);
        if (degrees == 0.0f) {
            // Each fixed end at the end of the sub-step, where the point of A
            // that passed over it has arrived.
            EXPECT_EQ(r.sA, 1.0f);
            ASSERT_EQ(pair.currentLineSegmentsNumber, 2);
            EXPECT_EQ(pair.lineSegments[0].contactPoint[0], Vector2D(2, -1));
            EXPECT_EQ(pair.lineSegments[1].contactPoint[0], Vector2D(-2, -1));
            EXPECT_EQ(pair.lineSegments[0].normal[0], Vector2D(0, 1));
        } else {
            // Both fixed ends at their crossing fraction, as one contact.
            EXPECT_NEAR(r.sA, 0.5f, 1e-4f);
            ASSERT_EQ(pair.currentLineSegmentsNumber, 1);
            ASSERT_EQ(pair.lineSegments[0].numberOfIntersectedPoints, 2);
            EXPECT_EQ(pair.lineSegments[0].contactPoint[0], Vector2D(-2, 0));
            EXPECT_EQ(pair.lineSegments[0].contactPoint[1], Vector2D(2, 0));
        }
        // Either way A ends one unit below B.
        EXPECT_NEAR(pair.lineSegments[0].penetrationDistance, 1.0f, 1e-3f);
    }
}

// ---- Counts cover only written records ---------------------------------------------

TEST_F(SweptBothInterpolated, LaterTestsAtTheSameOrALaterFractionLeaveNoStaleRecord)
{
    for (bool circlesLate : {false, true}) {
        SCOPED_TRACE(circlesLate);
        // The segments overlap within the thickness at the start (fraction
        // 0). The circles either overlap too (the same fraction, in a later
        // test) or meet later in the sub-step (a contact that loses).
        DynamicObject& a = scene.AddObject([](CollisionFrame& frame) {
            frame.AddLineSegment({10, 0}, {-10, 0}, 1, true);
            frame.AddCircle({100, 0}, 5, 2, true);
        });
        DynamicObject& b = scene.AddObject([&](CollisionFrame& frame) {
            frame.AddLineSegment({-10, 0.5f}, {10, 0.5f}, 3, true);
            frame.AddCircle({100, circlesLate ? -10.5f : -9.5f}, 5, 4, true);
        });
        a.SetCollisionThickness(2);
        b.SetCollisionThickness(2);
        PoseFrame(a, {0, 0}, {0, -1});
        PoseFrame(b, {0, 0}, {0.5f, 0});
        KelTest::FillWithSentinels(a);
        KelTest::FillWithSentinels(b);
        a.CollideDynamic(b, 0);
        ASSERT_EQ(a.collisionResults.geometries.count, 1);
        EXPECT_EQ(PairOf(a).currentCirclesNumber, circlesLate ? 0 : 1);
        EXPECT_EQ(PairOf(b).currentCirclesNumber, circlesLate ? 0 : 1);
        EXPECT_TRUE(KelTest::ResultsAreSound(a));
        EXPECT_TRUE(KelTest::ResultsAreSound(b));
    }
}

} // namespace
