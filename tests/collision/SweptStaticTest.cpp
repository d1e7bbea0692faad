#include "collision/CollisionObjectId.h"
#include "collision/SweptContactSinks.h"
#include "collision/SweptSubStep.h"
#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace {

using namespace Collision2D;
using KelTest::ExpectNear;
using KelTest::PoseFrame;
using KelTest::Rotated;
using Math::Vector2D;

constexpr std::uint8_t kLayer = 3;

// ---- Times of impact against the analytic ones ------------------------------------

enum class Kind
{
    CircleOnSegment,
    SegmentOnSegment,
    SegmentOnCircle,
    CircleOnCircle,
};

struct ImpactCase
{
    Kind kind;
    // From the front, or from a static segment's back (for a moving
    // segment: with its own back leading; for two circles: moving apart).
    bool front;
    float drop;
    std::int32_t steps;
    int hitSubStep;
    // The whole scene is turned by this angle.
    float degrees;
};

std::string Name(const testing::TestParamInfo<ImpactCase>& info)
{
    static const char* const kKinds[] = {"CircleOnSegment", "SegmentOnSegment", "SegmentOnCircle", "CircleOnCircle"};
    const ImpactCase& c = info.param;
    return std::string(kKinds[static_cast<int>(c.kind)]) + (c.front ? "Front" : "Back") + std::to_string(c.steps)
         + "Steps" + "HitIn" + std::to_string(c.hitSubStep) + "Turned" + std::to_string(static_cast<int>(c.degrees));
}

class ImpactTable : public KelTest::CollisionTest, public testing::WithParamInterface<ImpactCase>
{
};

TEST_P(ImpactTable, MatchesTheAnalyticImpact)
{
    const ImpactCase& c = GetParam();
    const auto turn = [&](Vector2D v) { return Rotated(v, c.degrees); };
    KelTest::SweptScene scene;
    // Before the turn every scene drops along -y onto a static shape at the
    // origin whose front faces up; the gap is what the contact point of the
    // object travels before it touches.
    const float gap = (static_cast<float>(c.hitSubStep) - 0.5f) * c.drop / static_cast<float>(c.steps);
    const Vector2D up = turn({0, 1});
    Vector2D start;
    Vector2D expectedPoint;
    float expectedTime = 0.0f;
    DynamicObject* object = nullptr;
    StaticCollisionLineSegment* staticSegment = nullptr;
    StaticCollisionCircle* staticCircle = nullptr;
    const Vector2D segmentA = turn({c.front ? -50.0f : 50.0f, 0});
    const Vector2D segmentB = turn({c.front ? 50.0f : -50.0f, 0});
    const Vector2D motion = turn({0, c.kind == Kind::CircleOnCircle && !c.front ? c.drop : -c.drop});
    switch (c.kind) {
    case Kind::CircleOnSegment:
        object = &scene.AddCircle(5, 7);
        staticSegment = &scene.AddStaticSegment(segmentA, segmentB, 40);
        start = turn({0, 5 + gap});
        expectedPoint = {};
        expectedTime = KelTest::LineImpactTime(start, motion, {}, up, 5);
        break;
    case Kind::SegmentOnSegment:
        // Tilted so that its end B touches first; its front faces down.
        object = &scene.AddSegment(turn({10, 1}), turn({-10, 0}), 7);
        staticSegment = &scene.AddStaticSegment(segmentA, segmentB, 40);
        start = turn({0, gap});
        expectedPoint = turn({-10, 0});
        expectedTime = KelTest::LineImpactTime(start + turn({-10, 0}), motion, {}, up, 0);
        break;
    case Kind::SegmentOnCircle:
        object = c.front ? &scene.AddSegment(turn({10, 0}), turn({-10, 0}), 7)
                         : &scene.AddSegment(turn({-10, 0}), turn({10, 0}), 7);
        staticCircle = &scene.AddStaticCircle(turn({3, -5}), 5, 40);
        start = turn({0, gap});
        expectedPoint = turn({3, 0});
        expectedTime = KelTest::LineImpactTime(start, motion, {}, up, 0);
        break;
    case Kind::CircleOnCircle:
        object = &scene.AddCircle(5, 7);
        staticCircle = &scene.AddStaticCircle(turn({2, -5}), 5, 40);
        start = turn({0, -5 + std::sqrt(96.0f) + gap});
        expectedTime = KelTest::CircleImpactTime(start, motion, turn({2, -5}), 10);
        break;
    }
    PoseFrame(*object, start, start + motion);
    ASSERT_EQ(object->interpolationSteps, c.steps);
    if (staticSegment)
        object->CollideStaticLineSegmentInterpolated(*staticSegment, kLayer);
    else
        object->CollideStaticCircleInterpolated(*staticCircle, kLayer);
    const std::int32_t records =
        staticSegment ? object->collisionResults.lineSegments.count : object->collisionResults.circles.count;
    if (!c.front) {
        EXPECT_EQ(records, 0);
        return;
    }
    ASSERT_EQ(records, 1);
    const ContactRecord& record = staticSegment
                                    ? static_cast<const ContactRecord&>(object->collisionResults.lineSegments[0])
                                    : object->collisionResults.circles[0];
    ASSERT_TRUE(std::isfinite(expectedTime));
    const float time = Math::Dot(record.contactPosition - start, motion) / Math::Dot(motion, motion);
    EXPECT_NEAR(time, expectedTime, 1e-4f);
    const float dt = 1.0f / static_cast<float>(c.steps);
    EXPECT_GT(time, static_cast<float>(c.hitSubStep - 1) * dt);
    EXPECT_LE(time, static_cast<float>(c.hitSubStep) * dt);
    ExpectNear(record.contactPosition, start + motion * time, 1e-3f);
    // The loop stopped in the sub-step of the contact.
    ExpectNear(object->subStepPosition, object->GetTransformAt({}, static_cast<float>(c.hitSubStep) * dt), 1e-4f);

    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    const Vector2D centreAtImpact = start + motion * expectedTime;
    Vector2D expectedNormal = up;
    float expectedDepth = (1.0f - expectedTime) * c.drop;
    if (c.kind == Kind::CircleOnCircle) {
        expectedNormal = Math::Normalize(centreAtImpact - turn({2, -5}));
        expectedPoint = turn({2, -5}) + expectedNormal * 5.0f;
        expectedDepth = 10.0f - Math::Dot(start + motion - turn({2, -5}), expectedNormal);
    }
    ExpectNear(record.contactPoint[0], expectedPoint, 1e-3f);
    ExpectNear(record.normal[0], expectedNormal, 1e-4f);
    EXPECT_NEAR(record.normal[0].Length(), 1.0f, 1e-5f);
    // From the static shape towards the object, which comes against it.
    EXPECT_LT(Math::Dot(record.normal[0], motion), 0.0f);
    EXPECT_NEAR(record.penetrationDistance, expectedDepth, 1e-3f);
    EXPECT_EQ(record.userId, 40u);
    const bool bySegment = c.kind == Kind::SegmentOnSegment || c.kind == Kind::SegmentOnCircle;
    EXPECT_EQ(bySegment ? record.myLineSegmentUserId[0] : record.myCircleUserId[0], 7u);
    EXPECT_EQ(bySegment ? record.myCircleUserId[0] : record.myLineSegmentUserId[0], kNoOwnShape);
    const std::int32_t index = staticSegment ? staticSegment->GetSerialNumber() + kStaticLineSegmentBand
                                             : staticCircle->GetSerialNumber() + kStaticCircleBand;
    EXPECT_EQ(record.id, CollisionObjectId::Pack(index, kLayer, 0));
}

std::vector<ImpactCase> ImpactCases()
{
    // 1 sub-step, 10, and 20 reached by a drop the cap cuts down.
    struct Steps
    {
        float drop;
        std::int32_t steps;
        int hitSubStep;
    };
    const Steps steps[] = {{1, 1, 1}, {10, 10, 1}, {10, 10, 3}, {40, 20, 1}, {40, 20, 3}};
    std::vector<ImpactCase> cases;
    for (Kind kind : {Kind::CircleOnSegment, Kind::SegmentOnSegment, Kind::SegmentOnCircle, Kind::CircleOnCircle})
        for (bool front : {true, false})
            for (const Steps& s : steps)
                for (float degrees : {0.0f, 30.0f})
                    cases.push_back({kind, front, s.drop, s.steps, s.hitSubStep, degrees});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SweptStatic, ImpactTable, testing::ValuesIn(ImpactCases()), Name);

class SweptStatic : public KelTest::CollisionTest
{
protected:
    KelTest::SweptScene scene;
};

// ---- One-sidedness ----------------------------------------------------------

TEST_F(SweptStatic, SegmentLeadingWithItsBackPassesThroughACircle)
{
    const StaticCollisionCircle& circle = scene.AddStaticCircle({0, 0}, 5);
    for (bool backLeads : {true, false}) {
        SCOPED_TRACE(backLeads);
        // Front down when its back does not lead the fall.
        DynamicObject& segment = backLeads ? scene.AddSegment({-10, 0}, {10, 0}) : scene.AddSegment({10, 0}, {-10, 0});
        PoseFrame(segment, {0, 8}, {0, -8});
        segment.CollideStaticCircleInterpolated(circle, kLayer);
        EXPECT_EQ(segment.collisionResults.circles.count, backLeads ? 0 : 1);
    }
}

TEST_F(SweptStatic, EndsCrossingAStaticSegmentFromItsBackAreNoCandidates)
{
    // Front of the static faces down; the object's segment falls through it.
    const StaticCollisionLineSegment& wall = scene.AddStaticSegment({50, 0}, {-50, 0});
    DynamicObject& segment = scene.AddSegment({10, 0}, {-10, 0});
    PoseFrame(segment, {0, 3}, {0, -3});
    segment.CollideStaticLineSegmentInterpolated(wall, kLayer);
    EXPECT_EQ(segment.collisionResults.lineSegments.count, 0);
    // From below it stops on the same wall.
    DynamicObject& rising = scene.AddSegment({-10, 0}, {10, 0});
    PoseFrame(rising, {0, -3}, {0, 3});
    rising.CollideStaticLineSegmentInterpolated(wall, kLayer);
    EXPECT_EQ(rising.collisionResults.lineSegments.count, 1);
}

// ---- Recording ----------------------------------------------------------------

TEST_F(SweptStatic, FaceToFaceGivesOneRecordOfTwoPoints)
{
    const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-50, 0}, {50, 0}, 9);
    DynamicObject& flat = scene.AddSegment({10, 0}, {-10, 0}, 4);
    PoseFrame(flat, {0, 0.5f}, {0, -0.5f});
    flat.CollideStaticLineSegmentInterpolated(floor, kLayer);
    ASSERT_EQ(flat.collisionResults.lineSegments.count, 1);
    const LNS_C& record = flat.collisionResults.lineSegments[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 2);
    ExpectNear(record.contactPoint[0], {10, 0}, 1e-5f);
    ExpectNear(record.contactPoint[1], {-10, 0}, 1e-5f);
    EXPECT_EQ(record.normal[0], Vector2D(0, 1));
    EXPECT_EQ(record.normal[1], Vector2D(0, 1));
    EXPECT_EQ(record.myLineSegmentUserId[0], 4u);
    EXPECT_EQ(record.myLineSegmentUserId[1], 4u);
    EXPECT_EQ(record.userId, 9u);

    // Ends 0.001 apart in height: one contact, at the lower end.
    DynamicObject& tilted = scene.AddSegment({10, 0.001f}, {-10, 0}, 4);
    PoseFrame(tilted, {0, 0.5f}, {0, -0.5f});
    tilted.CollideStaticLineSegmentInterpolated(floor, kLayer);
    ASSERT_EQ(tilted.collisionResults.lineSegments.count, 1);
    ASSERT_EQ(tilted.collisionResults.lineSegments[0].numberOfIntersectedPoints, 1);
    ExpectNear(tilted.collisionResults.lineSegments[0].contactPoint[0], {-10, 0}, 1e-4f);
}

TEST_F(SweptStatic, EqualEntryDistancesOfBothEndsUseTheSecondEnd)
{
    // Both ends enter the circle (radius 10) a quarter into the last of 20
    // sub-steps: A at (8, 6), B at (6, 8); the circle's centre projects
    // beyond B, so the ends decide.
    const StaticCollisionCircle& circle = scene.AddStaticCircle({0, 0}, 10);
    DynamicObject& segment = scene.AddSegment({8, 3}, {6, 5}, 2);
    PoseFrame(segment, {0, 80}, {0, 0});
    ASSERT_EQ(segment.interpolationSteps, 20);
    segment.CollideStaticCircleInterpolated(circle, kLayer);
    ASSERT_EQ(segment.collisionResults.circles.count, 1);
    const CIR_C& record = segment.collisionResults.circles[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    EXPECT_EQ(record.contactPoint[0], Vector2D(6, 8));
    ExpectNear(record.normal[0], {0.6f, 0.8f}, 1e-6f);
    ExpectNear(record.contactPosition, {0, 3}, 1e-4f);
}

TEST_F(SweptStatic, AFifthContactAtTheSameFractionOverwritesTheFourth)
{
    const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-100, 0}, {100, 0});
    DynamicObject& row = scene.AddObject([](CollisionFrame& frame) {
        for (int k = 0; k < 5; ++k)
            frame.AddCircle({-40.0f + 20.0f * static_cast<float>(k), 0}, 5, 10 + k, true);
    });
    PoseFrame(row, {0, 5.5f}, {0, 4.5f});
    row.CollideStaticLineSegmentInterpolated(floor, kLayer);
    ASSERT_EQ(row.collisionResults.lineSegments.count, 1);
    const LNS_C& record = row.collisionResults.lineSegments[0];
    EXPECT_EQ(record.numberOfIntersectedPoints, 4);
    EXPECT_EQ(record.myCircleUserId[2], 12u);
    EXPECT_EQ(record.myCircleUserId[3], 14u);
    ExpectNear(record.contactPoint[3], {40, 0}, 1e-4f);
}

TEST_F(SweptStatic, ExactTangentAtTheSubStepEndCountsOnlyWithoutAnEarlierContact)
{
    const StaticCollisionCircle& circle = scene.AddStaticCircle({0, 0}, 5);
    // Its line touches the circle exactly when the fall ends.
    DynamicObject& tangent = scene.AddSegment({10, 0}, {-10, 0}, 1);
    PoseFrame(tangent, {0, 6}, {0, 5});
    tangent.CollideStaticCircleInterpolated(circle, kLayer);
    ASSERT_EQ(tangent.collisionResults.circles.count, 1);
    EXPECT_EQ(tangent.collisionResults.circles[0].contactPoint[0], Vector2D(0, 5));
    EXPECT_EQ(tangent.collisionResults.circles[0].contactPosition, Vector2D(0, 5));

    // A lower segment of the same object met the circle earlier.
    DynamicObject& pair = scene.AddObject([](CollisionFrame& frame) {
        frame.AddLineSegment({10, -0.5f}, {-10, -0.5f}, 1, true);
        frame.AddLineSegment({10, 0}, {-10, 0}, 2, true);
    });
    PoseFrame(pair, {0, 6}, {0, 5});
    pair.CollideStaticCircleInterpolated(circle, kLayer);
    ASSERT_EQ(pair.collisionResults.circles.count, 1);
    const CIR_C& record = pair.collisionResults.circles[0];
    EXPECT_EQ(record.numberOfIntersectedPoints, 1);
    EXPECT_EQ(record.myLineSegmentUserId[0], 1u);
    ExpectNear(record.contactPosition, {0, 5.5f}, 1e-5f);
}

TEST_F(SweptStatic, EndSlidingAlongTheSegmentAddsAContactAtTheEndOfTheSubStep)
{
    const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-100, 0}, {100, 0});
    DynamicObject& object = scene.AddObject([](CollisionFrame& frame) {
        // Its lower end starts 0.5 behind the floor's front: an overlap at 0.
        frame.AddLineSegment({20, 5}, {20, -0.5f}, 1, true);
        // Its upper end lies on the floor's line and slides along it.
        frame.AddLineSegment({0, 0}, {0, -10}, 2, true);
    });
    object.SetCollisionThickness(1);
    PoseFrame(object, {0, 0}, {1, 0});
    object.CollideStaticLineSegmentInterpolated(floor, kLayer);
    ASSERT_EQ(object.collisionResults.lineSegments.count, 1);
    const LNS_C& record = object.collisionResults.lineSegments[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 2);
    ExpectNear(record.contactPoint[0], {20, 0}, 1e-5f);
    EXPECT_EQ(record.myLineSegmentUserId[0], 1u);
    // Carried to the end of the sub-step; the time stays at the overlap.
    EXPECT_EQ(record.contactPoint[1], Vector2D(1, 0));
    EXPECT_EQ(record.normal[1], Vector2D(0, 1));
    EXPECT_EQ(record.myLineSegmentUserId[1], 2u);
    EXPECT_EQ(record.contactPosition, Vector2D(0, 0));
}

TEST_F(SweptStatic, NothingTouchedLeavesTheResultsAlone)
{
    const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-100, 0}, {100, 0});
    const StaticCollisionCircle& circle = scene.AddStaticCircle({0, -50}, 5);
    DynamicObject& box = scene.AddBox(10, 10);
    PoseFrame(box, {0, 30}, {0, 20});
    KelTest::FillWithSentinels(box);
    box.CollideStaticLineSegmentInterpolated(floor, kLayer);
    box.CollideStaticCircleInterpolated(circle, kLayer);
    EXPECT_FALSE(box.collisionResults.HasAny());
    EXPECT_TRUE(std::isnan(box.collisionResults.lineSegments[0].contactPoint[0].x));
}

// ---- Thickness ----------------------------------------------------------------

struct ThicknessCase
{
    float thickness;
    bool circles;
    bool kept;
};

TEST_F(SweptStatic, OverlapsAtTheStartWithinTheThickness)
{
    // Circles overlap by exactly 1 at the start, the box's bottom ends lie 1
    // behind the floor's front; both keep moving in.
    const ThicknessCase cases[] = {
        {2, true, true},  {0.5f, true, false}, {0, true, false}, {1, true, false},
        {2, false, true}, {0.5f, false, false}, {0, false, false}, {1, false, true},
    };
    const StaticCollisionCircle& circle = scene.AddStaticCircle({0, 0}, 5);
    const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-100, 0}, {100, 0});
    for (const ThicknessCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thickness << (c.circles ? " circles" : " segments"));
        DynamicObject& object = c.circles ? scene.AddCircle(5) : scene.AddBox(10, 10);
        object.SetCollisionThickness(c.thickness);
        const Vector2D start(0, 9);
        PoseFrame(object, start, start - Vector2D(0, 0.5f));
        int count = 0;
        if (c.circles) {
            object.CollideStaticCircleInterpolated(circle, kLayer);
            count = object.collisionResults.circles.count;
        } else {
            object.CollideStaticLineSegmentInterpolated(floor, kLayer);
            count = object.collisionResults.lineSegments.count;
        }
        ASSERT_EQ(count, c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        const ContactRecord& record = c.circles ? static_cast<const ContactRecord&>(object.collisionResults.circles[0])
                                                : object.collisionResults.lineSegments[0];
        // Time 0 of the first sub-step: the old position.
        EXPECT_EQ(record.contactPosition, start);
        EXPECT_EQ(record.normal[0], Vector2D(0, 1));
    }
}

// ---- The immediate-contact gate on the static segment's direction ----------------

TEST_F(SweptStatic, StaticEndSweptByAMotionAlongTheSegment)
{
    // A vertical segment (front facing +x) moves along the floor's line and
    // sweeps over the floor's end A at (-10, 0) half way through its move.
    // Turned a little (down, so the end still meets the floor's front side),
    // the motion is no longer exactly along the floor. (A turn of 1e-4
    // degrees is below what the float comparison of the gate can see.)
    for (float degrees : {0.0f, -0.1f}) {
        SCOPED_TRACE(degrees);
        const StaticCollisionLineSegment& floor = scene.AddStaticSegment({-10, 0}, {10, 0});
        DynamicObject& blade = scene.AddSegment({0, 5}, {0, -5});
        const Vector2D start(-10.5f, 0);
        PoseFrame(blade, start, start + Rotated({1, 0}, degrees));
        blade.CollideStaticLineSegmentInterpolated(floor, kLayer);
        ASSERT_EQ(blade.collisionResults.lineSegments.count, 1);
        const LNS_C& record = blade.collisionResults.lineSegments[0];
        ASSERT_EQ(record.numberOfIntersectedPoints, 1);
        EXPECT_EQ(record.normal[0], Vector2D(-1, 0));
        if (degrees == 0.0f) {
            // Exactly along the segment: at the end of the sub-step, the
            // crossing point carried with it.
            EXPECT_EQ(record.contactPoint[0], Vector2D(-9.5f, 0));
            EXPECT_EQ(record.contactPosition, start + Vector2D(1, 0));
        } else {
            // Otherwise the static end at its crossing fraction.
            EXPECT_EQ(record.contactPoint[0], Vector2D(-10, 0));
            ExpectNear(record.contactPosition, start + Rotated({0.5f, 0}, degrees), 1e-4f);
        }
        // Either way the blade ends half a unit past the floor's end.
        EXPECT_NEAR(record.penetrationDistance, 0.5f, 1e-3f);
    }
}

// Static segments on rings about the centres, every angleStep degrees and
// every distanceStep from first to last, each turned its own way; visit(segment,
// its midpoint) for each.
template <typename Visit>
void ForEachRingSegment(KelTest::SweptScene& scene, std::initializer_list<Vector2D> centres, float first, float last,
                        float distanceStep, int angleStep, Visit visit)
{
    for (const Vector2D centre : centres) {
        for (float distance = first; distance <= last; distance += distanceStep) {
            for (int angle = 0; angle < 360; angle += angleStep) {
                const Vector2D at = centre + Rotated({distance, 0.0f}, static_cast<float>(angle));
                const Vector2D half = Rotated({15.0f, 0.0f}, static_cast<float>(angle * 7));
                visit(scene.AddStaticSegment(at - half, at + half), at);
            }
        }
    }
}

// The sub-step lists and position both objects' sweeps left.
testing::AssertionResult SameSubStepState(const DynamicObject& expected, const DynamicObject& actual)
{
    bool same = expected.subStepPosition == actual.subStepPosition;
    for (std::size_t k = 0; k < expected.subStepLineSegments.size(); ++k) {
        same = same && expected.subStepLineSegments[k].a == actual.subStepLineSegments[k].a
            && expected.subStepLineSegments[k].b == actual.subStepLineSegments[k].b;
    }
    for (std::size_t k = 0; k < expected.subStepCircles.size(); ++k)
        same = same && expected.subStepCircles[k].center == actual.subStepCircles[k].center;
    return same ? testing::AssertionSuccess() : testing::AssertionFailure() << "sub-step lists differ";
}

// The layer passes over the static segments beyond an object's reach: a
// sweep against any of them must find nothing and leave the object as
// LeaveContactFreeSweep does. Segments on rings about both ends of the path,
// at every angle, turned every way, for turning and sliding circles and boxes
// with and without thickness.
struct ReachCase
{
    bool circle;
    Vector2D to;
    float toDegrees;
    float thickness;
};

class StaticReach : public KelTest::CollisionTest, public testing::WithParamInterface<ReachCase>
{
};

TEST_P(StaticReach, SegmentsBeyondItAreNeverMetAndLeaveAContactFreeSweep)
{
    const ReachCase& c = GetParam();
    KelTest::SweptScene scene;
    auto add = [&]() -> DynamicObject& { return c.circle ? scene.AddCircle(20.0f) : scene.AddBox(30.0f, 10.0f); };
    DynamicObject& swept = add();
    DynamicObject& passedOver = add();
    for (DynamicObject* object : {&swept, &passedOver}) {
        object->SetCollisionThickness(c.thickness);
        PoseFrame(*object, {0, 0}, c.to, 10.0f, c.toDegrees);
    }
    KelRect reach;
    ASSERT_TRUE(swept.GetStaticSegmentReach(reach));
    int met = 0;
    int beyond = 0;
    ForEachRingSegment(scene, {Vector2D(0, 0), c.to}, 10.0f, 160.0f, 6.0f, 30,
                       [&](const StaticCollisionLineSegment& segment, Vector2D at) {
        const Math::LineSegment2D& g = *segment.GetGeometry();
        const bool outside = std::max(g.a.x, g.b.x) < reach.left || std::min(g.a.x, g.b.x) > reach.right
                          || std::max(g.a.y, g.b.y) < reach.bottom || std::min(g.a.y, g.b.y) > reach.top;
        const std::int32_t before = swept.collisionResults.lineSegments.count;
        swept.CollideStaticLineSegmentInterpolated(segment, kLayer);
        const bool hit = swept.collisionResults.lineSegments.count > before;
        met += hit ? 1 : 0;
        if (!outside)
            return;
        ++beyond;
        ASSERT_FALSE(hit) << "segment at (" << at.x << ", " << at.y << ")";
        passedOver.LeaveContactFreeSweep();
        ASSERT_TRUE(SameSubStepState(passedOver, swept));
    });
    // The rings reach both into the reach, where segments are met, and beyond.
    EXPECT_GT(met, 0);
    EXPECT_GT(beyond, 0);
}

INSTANTIATE_TEST_SUITE_P(Motions, StaticReach,
                         testing::Values(ReachCase{true, {40, -5}, 10.0f, 0.0f}, ReachCase{true, {0, 0}, 10.0f, 4.0f},
                                         ReachCase{false, {30, 20}, 12.0f, 4.0f},
                                         ReachCase{false, {-20, 0}, 20.0f, 0.0f},
                                         ReachCase{false, {50, 0}, 10.0f, 12.0f}));

// The sweep passes over the sub-steps and shapes that cannot meet a static
// segment: what it records and leaves behind must be what a sweep of every
// shape in every sub-step gives. Segments of every direction around the path,
// from inside the shapes to beyond their reach, against turning and sliding
// circles (at the object's position or off it, with a thickness below and
// above their diameter) and boxes, near the origin and far from it, where
// the rounding of the coordinates is coarse.
struct PassOverCase
{
    enum Shape
    {
        kCircle,
        kOffCentreCircle,
        kBox,
    } shape;
    Vector2D to;
    float toDegrees;
    float thickness;
    // Where the path starts; it ends at from + to.
    Vector2D from = {};
};

// Every shape in every sub-step until the first with a contact, as the
// sub-step tests place them.
bool SweepEverySubStep(DynamicObject& object, const StaticCollisionLineSegment& segment, ContactRecord& record)
{
    const std::int32_t n = object.interpolationSteps;
    const float dt = 1.0f / static_cast<float>(n);
    StaticRecordSink sink(record, object.collisionThickness);
    for (std::int32_t i = 1; i <= n; ++i) {
        const SubStep step(dt, static_cast<float>(i));
        SubStepShapes shapes(object, step);
        object.subStepPosition = shapes.EndPosition();
        const SubStepMotion motion = shapes.Motion(object.subStepPosition, n);
        const FixedSegment fixed(*segment.GetGeometry(), motion);
        sink.own = ShapeKind::LineSegment;
        for (std::size_t k = 0; k < SegmentCount(object); ++k) {
            sink.ownId = SegmentUserId(object, k);
            SweepSegmentAgainstSegment(shapes.Segment(k), motion, fixed, ImmediateAxis::FixedDirection,
                                       SlideDepth::FromEnd, sink);
        }
        sink.own = ShapeKind::Circle;
        for (std::size_t k = 0; k < CircleCount(object); ++k) {
            sink.ownId = CircleUserId(object, k);
            SweepCircleAgainstSegment(shapes.Circle(k), fixed, sink);
        }
        if (sink.hit) {
            const float time = step.TimeAt(sink.fraction);
            record.contactPosition = object.GetTransformAt({}, time);
            record.contactOrientation = object.deltaOrientation * time + object.oldOrientation;
            return true;
        }
    }
    return false;
}

class PassingOver : public KelTest::CollisionTest, public testing::WithParamInterface<PassOverCase>
{
};

TEST_P(PassingOver, KeepsWhatASweepOfEverySubStepFinds)
{
    const PassOverCase& c = GetParam();
    KelTest::SweptScene scene;
    auto add = [&]() -> DynamicObject& {
        switch (c.shape) {
        case PassOverCase::kCircle:
            return scene.AddCircle(20.0f);
        case PassOverCase::kOffCentreCircle:
            return scene.AddCircle(5.0f, 1, {25.0f, 10.0f});
        default:
            return scene.AddBox(30.0f, 10.0f);
        }
    };
    DynamicObject& swept = add();
    DynamicObject& everySubStep = add();
    for (DynamicObject* object : {&swept, &everySubStep}) {
        object->SetCollisionThickness(c.thickness);
        PoseFrame(*object, c.from, c.from + c.to, 10.0f, c.toDegrees);
    }
    KelRect reach;
    ASSERT_TRUE(swept.GetStaticSegmentReach(reach));
    int met = 0;
    int passed = 0;
    ForEachRingSegment(scene, {c.from, c.from + c.to * 0.5f, c.from + c.to}, 0.0f, 70.0f, 2.5f, 20,
                       [&](const StaticCollisionLineSegment& segment, Vector2D at) {
        const std::int32_t before = swept.collisionResults.lineSegments.count;
        swept.CollideStaticLineSegmentInterpolated(segment, kLayer);
        const bool hit = swept.collisionResults.lineSegments.count > before;
        LNS_C expected;
        ASSERT_EQ(SweepEverySubStep(everySubStep, segment, expected), hit)
            << "segment at (" << at.x << ", " << at.y << ")";
        met += hit ? 1 : 0;
        passed += hit ? 0 : 1;
        if (hit) {
            const LNS_C& record = swept.collisionResults.lineSegments[before];
            ASSERT_EQ(record.numberOfIntersectedPoints, expected.numberOfIntersectedPoints);
            for (std::int32_t p = 0; p < expected.numberOfIntersectedPoints; ++p) {
                ASSERT_EQ(record.contactPoint[p], expected.contactPoint[p]);
                ASSERT_EQ(record.normal[p], expected.normal[p]);
                ASSERT_EQ(record.myCircleUserId[p], expected.myCircleUserId[p]);
                ASSERT_EQ(record.myLineSegmentUserId[p], expected.myLineSegmentUserId[p]);
            }
            ASSERT_EQ(record.penetrationDistance, expected.penetrationDistance);
            ASSERT_EQ(record.contactPosition, expected.contactPosition);
            ASSERT_EQ(record.contactOrientation, expected.contactOrientation);
        }
        ASSERT_TRUE(SameSubStepState(everySubStep, swept));
    });
    EXPECT_GT(met, 0);
    EXPECT_GT(passed, 0);
}

INSTANTIATE_TEST_SUITE_P(Motions, PassingOver,
                         testing::Values(PassOverCase{PassOverCase::kCircle, {12, -3}, 35.0f, 4.0f},
                                         PassOverCase{PassOverCase::kCircle, {0, 0}, 22.0f, 6.0f},
                                         PassOverCase{PassOverCase::kOffCentreCircle, {8, 6}, 30.0f, 4.0f},
                                         PassOverCase{PassOverCase::kOffCentreCircle, {-5, 2}, 0.0f, 14.0f},
                                         PassOverCase{PassOverCase::kBox, {20, 10}, 18.0f, 4.0f},
                                         PassOverCase{PassOverCase::kBox, {-10, 0}, 10.0f, 0.0f},
                                         PassOverCase{PassOverCase::kCircle, {12, -3}, 35.0f, 4.0f, {40000, -3000}},
                                         PassOverCase{PassOverCase::kOffCentreCircle, {8, 6}, 30.0f, 4.0f,
                                                      {-30000, 20000}},
                                         PassOverCase{PassOverCase::kBox, {20, 10}, 18.0f, 4.0f, {40000, 3000}}));

TEST_F(SweptStatic, NoReachForAFastTurnOrWithoutAFrame)
{
    KelTest::SweptScene scene;
    DynamicObject& box = scene.AddBox(30.0f, 10.0f);
    KelRect reach;
    PoseFrame(box, {0, 0}, {10, 0}, 0.0f, 40.0f);
    EXPECT_FALSE(box.GetStaticSegmentReach(reach));
    box.currentFrame = nullptr;
    EXPECT_FALSE(box.GetStaticSegmentReach(reach));
}

} // namespace
