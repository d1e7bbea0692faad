// Random and deliberately degenerate scenes through the three swept entry
// points: whatever the geometry, every record a count covers is written, finite
// and well formed.

#include "tests/collision/SweptTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Collision2D;
using KelTest::PoseFrame;
using Math::Vector2D;

constexpr int kScenes = 20000;

enum class Degenerate
{
    None,
    // Old pose equals the new one.
    NoTravel,
    // Tiny travel, below and around the math tolerance per sub-step.
    TinyTravel,
    // Only a turn, about a point that is also a shape's point.
    TurnAboutAShapesPoint,
    ZeroLengthSegments,
    // The other shapes placed exactly against the object at its end pose.
    ExactlyTouching,
    // Motions and segments along the axes.
    AxisAligned,
};

constexpr Degenerate kDegenerates[] = {Degenerate::None,          Degenerate::None,
                                       Degenerate::NoTravel,      Degenerate::TinyTravel,
                                       Degenerate::TurnAboutAShapesPoint, Degenerate::ZeroLengthSegments,
                                       Degenerate::ExactlyTouching, Degenerate::AxisAligned};

class SceneMaker
{
public:
    explicit SceneMaker(std::uint32_t seed)
        : random_(seed)
    {
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int Count(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    Vector2D Point(float extent) { return {Uniform(-extent, extent), Uniform(-extent, extent)}; }

    Vector2D Direction(Degenerate degenerate)
    {
        if (degenerate == Degenerate::AxisAligned) {
            static const Vector2D kAxes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            return kAxes[Count(0, 3)];
        }
        const float angle = Uniform(0.0f, 6.2831853f);
        return {std::cos(angle), std::sin(angle)};
    }

    // A segment of 1 to 200 units about `near` (its ends the same point for
    // the zero-length scenes).
    Math::LineSegment2D Segment(Vector2D near, Degenerate degenerate)
    {
        const Vector2D a = near + Point(60);
        if (degenerate == Degenerate::ZeroLengthSegments && Count(0, 1) == 0)
            return {a, a};
        return {a, a + Direction(degenerate) * Uniform(1, 200)};
    }

    // A frame of 1 to 3 segments and 0 to 2 circles about the origin; in the
    // turning and touching scenes the origin is a segment end and a centre.
    void FillFrame(CollisionFrame& frame, Degenerate degenerate)
    {
        const bool atOrigin =
            degenerate == Degenerate::TurnAboutAShapesPoint || degenerate == Degenerate::ExactlyTouching;
        const int segments = Count(1, 3);
        const int circles = Count(0, 2);
        for (int k = 0; k < segments; ++k) {
            Math::LineSegment2D s = Segment({}, degenerate);
            if (atOrigin && k == 0)
                s = {{}, s.b - s.a};
            frame.AddLineSegment(s.a, s.b, 10 + k, true);
        }
        for (int k = 0; k < circles; ++k) {
            const Vector2D centre = atOrigin && k == 0 ? Vector2D() : Point(80);
            frame.AddCircle(centre, Uniform(1, 60), 20 + k, true);
        }
    }

    struct Motion
    {
        Vector2D from;
        Vector2D to;
        float fromDegrees;
        float toDegrees;
    };

    Motion MakeMotion(Degenerate degenerate)
    {
        Motion m{Point(1000), {}, Uniform(-180, 180), 0};
        float travel = Uniform(0, 100);
        float turn = Uniform(-45, 45);
        switch (degenerate) {
        case Degenerate::NoTravel:
            travel = 0;
            turn = 0;
            break;
        case Degenerate::TinyTravel:
            travel = std::pow(10.0f, Uniform(-6, -2));
            turn = Count(0, 1) ? 0.0f : std::pow(10.0f, Uniform(-6, -2));
            break;
        case Degenerate::TurnAboutAShapesPoint:
            travel = 0;
            break;
        case Degenerate::AxisAligned:
            turn = 0;
            m.fromDegrees = 90.0f * static_cast<float>(Count(0, 3));
            break;
        default:
            break;
        }
        m.to = m.from + Direction(degenerate) * travel;
        m.toDegrees = m.fromDegrees + turn;
        return m;
    }

    float Thickness()
    {
        static const float kThicknesses[] = {0, 4, 10};
        return kThicknesses[Count(0, 2)];
    }

private:
    std::mt19937 random_;
};

// A point somewhere along the object's path, near which the other shapes go.
Vector2D NearThePath(SceneMaker& maker, const DynamicObject& object)
{
    return object.GetTransformAt({}, maker.Uniform(0, 1)) + maker.Point(80);
}

// The object's first shape at its end pose, for shapes placed exactly
// against it.
Vector2D TouchPoint(const DynamicObject& object)
{
    return object.currentLineSegments[0].a;
}

class SweptProperties : public KelTest::CollisionTest
{
protected:
    // The objects and static shapes are made once and given new shapes and
    // poses for every scene, as a level's objects change frames.
    static void Refill(DynamicObject& object, SceneMaker& maker, Degenerate degenerate)
    {
        CollisionFrame& frame = *object.collisionActor->GetFrame(0, 0);
        frame.Clear();
        maker.FillFrame(frame, degenerate);
        object.SetCollisionThickness(maker.Thickness());
    }

    void PoseMover(Degenerate degenerate)
    {
        Refill(mover, maker, degenerate);
        const SceneMaker::Motion m = maker.MakeMotion(degenerate);
        PoseFrame(mover, m.from, m.to, m.fromDegrees, m.toDegrees);
    }

    // The other moving object near the mover's path; resting or moving.
    void PoseOther(Degenerate degenerate, bool moving)
    {
        const Vector2D near = degenerate == Degenerate::ExactlyTouching ? TouchPoint(mover) : NearThePath(maker, mover);
        Refill(other, maker, degenerate);
        SceneMaker::Motion m = maker.MakeMotion(moving ? degenerate : Degenerate::NoTravel);
        const Vector2D travel = m.to - m.from;
        PoseFrame(other, near, near + travel, m.fromDegrees, m.toDegrees);
    }

    void TestPairs(bool otherMoves)
    {
        int touching = 0;
        for (int n = 0; n < kScenes; ++n) {
            const Degenerate degenerate = kDegenerates[n % std::size(kDegenerates)];
            PoseMover(degenerate);
            PoseOther(degenerate, otherMoves);
            mover.SetUpdateOnIdle(true);
            KelTest::FillWithSentinels(mover);
            KelTest::FillWithSentinels(other);
            mover.CollideDynamic(other, 0);
            ASSERT_TRUE(KelTest::ResultsAreSound(mover)) << "scene " << n;
            ASSERT_TRUE(KelTest::ResultsAreSound(other)) << "scene " << n;
            touching += mover.collisionResults.geometries.count;
        }
        // The scenes are near enough to touch often.
        EXPECT_GT(touching, kScenes / 5);
    }

    SceneMaker maker{20240611u};
    KelTest::SweptScene scene;
    DynamicObject& mover = scene.AddSegment({0, 0}, {1, 0});
    DynamicObject& other = scene.AddSegment({0, 0}, {1, 0});
    Collision2D::StaticCollisionLineSegment& staticSegment = scene.AddStaticSegment({}, {1, 0}, 1);
    Collision2D::StaticCollisionCircle& staticCircle = scene.AddStaticCircle({}, 1, 2);
};

TEST_F(SweptProperties, StaticRecordsAreAlwaysSound)
{
    int touching = 0;
    for (int n = 0; n < kScenes; ++n) {
        const Degenerate degenerate = kDegenerates[n % std::size(kDegenerates)];
        PoseMover(degenerate);
        KelTest::FillWithSentinels(mover);
        for (int k = maker.Count(1, 3); k > 0; --k) {
            const Vector2D near = degenerate == Degenerate::ExactlyTouching ? TouchPoint(mover)
                                                                            : NearThePath(maker, mover);
            if (maker.Count(0, 1)) {
                Math::LineSegment2D s = maker.Segment(near, degenerate);
                if (degenerate == Degenerate::ExactlyTouching)
                    s = {near, near + maker.Direction(degenerate) * maker.Uniform(1, 200)};
                staticSegment.SetGeometryValues(s);
                mover.CollideStaticLineSegmentInterpolated(staticSegment, 0);
            } else {
                const float radius = maker.Uniform(1, 60);
                const Vector2D centre = degenerate == Degenerate::ExactlyTouching
                                          ? near + maker.Direction(degenerate) * radius
                                          : near;
                staticCircle.SetGeometryValues(Math::Circle2D(centre, radius));
                mover.CollideStaticCircleInterpolated(staticCircle, 0);
            }
        }
        ASSERT_TRUE(KelTest::ResultsAreSound(mover)) << "scene " << n;
        touching += mover.collisionResults.HasAny() ? 1 : 0;
    }
    EXPECT_GT(touching, kScenes / 5);
}

TEST_F(SweptProperties, PairRecordsWithOneMovingObjectAreAlwaysSound)
{
    TestPairs(false);
}

TEST_F(SweptProperties, PairRecordsWithBothMovingAreAlwaysSound)
{
    TestPairs(true);
}

} // namespace
