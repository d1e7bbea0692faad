#pragma once

#include "collision/CollisionFrame.h"
#include "collision/DynamicObject.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace KelTest {

// The moving objects and static shapes of one swept test, owned together.
// Objects collide with z 0, test their geometry and have no thickness until
// told otherwise.
class SweptScene
{
public:
    // A moving object whose only frame holds what fill adds.
    template <typename Fill>
    Collision2D::DynamicObject& AddObject(Fill fill)
    {
        trees_.push_back(std::make_unique<ActorTree>());
        Collision2D::CollisionFrame& frame = trees_.back()->AddFrame(trees_.back()->AddAnimation());
        frame.SetBoundingRectangle(Collision2D::KelRect(100, -100, 100, -100), true);
        fill(frame);
        objects_.push_back(MakeObject(trees_.back()->Get()));
        objects_.back()->index = static_cast<std::int32_t>(objects_.size());
        return *objects_.back();
    }

    // A box of outward segments (top, right, bottom, left; ids firstId on).
    Collision2D::DynamicObject& AddBox(float w, float h, std::int32_t firstId = 1)
    {
        return AddObject([&](Collision2D::CollisionFrame& frame) { KelTest::AddBox(frame, w, h, firstId); });
    }

    Collision2D::DynamicObject& AddCircle(float radius, std::int32_t userId = 1, Math::Vector2D centre = {})
    {
        return AddObject([&](Collision2D::CollisionFrame& frame) { frame.AddCircle(centre, radius, userId, true); });
    }

    // One segment from a to b (its front is the left of a to b).
    Collision2D::DynamicObject& AddSegment(Math::Vector2D a, Math::Vector2D b, std::int32_t userId = 1)
    {
        return AddObject([&](Collision2D::CollisionFrame& frame) { frame.AddLineSegment(a, b, userId, true); });
    }

    Collision2D::StaticCollisionLineSegment& AddStaticSegment(Math::Vector2D a, Math::Vector2D b,
                                                              std::uint32_t userId = 0)
    {
        segments_.push_back(std::make_unique<Collision2D::StaticCollisionLineSegment>());
        segments_.back()->SetGeometry(std::make_unique<Math::LineSegment2D>(a, b));
        segments_.back()->SetUserId(userId);
        return *segments_.back();
    }

    Collision2D::StaticCollisionCircle& AddStaticCircle(Math::Vector2D centre, float radius, std::uint32_t userId = 0)
    {
        circles_.push_back(std::make_unique<Collision2D::StaticCollisionCircle>());
        circles_.back()->SetGeometry(std::make_unique<Math::Circle2D>(centre, radius));
        circles_.back()->SetUserId(userId);
        return *circles_.back();
    }

private:
    std::vector<std::unique_ptr<ActorTree>> trees_;
    std::vector<std::unique_ptr<Collision2D::DynamicObject>> objects_;
    std::vector<std::unique_ptr<Collision2D::StaticCollisionLineSegment>> segments_;
    std::vector<std::unique_ptr<Collision2D::StaticCollisionCircle>> circles_;
};

// One frame of an object: the pose it comes from and the one it reaches,
// then the frame preparation the layer runs before any test.
inline void PoseFrame(Collision2D::DynamicObject& object, Math::Vector2D from, Math::Vector2D to,
                      float fromDegrees = 0.0f, float toDegrees = 0.0f)
{
    Pose(object, from, to, fromDegrees, toDegrees);
    object.PrepareFrame();
}

// Puts NaN into every point, normal, depth and contact pose of every result
// entry, so that an entry a count covers but no test wrote stands out.
void FillWithSentinels(Collision2D::DynamicObject& object);

// Every record below a count holds finite values in all the tests write:
// points and normals below its point count, its depth, and the pair and
// static records' contact poses. Normals are unit (or shorter than the
// tolerance, for degenerate shapes), depths not negative, static records
// hold 1 to 4 points and pair contacts 1 or 2, and every contact position
// lies on the object's path from its old to its new position.
::testing::AssertionResult ResultsAreSound(const Collision2D::DynamicObject& object);

// Analytic times of impact of a pure translation by d over the frame (0 to 1;
// NaN when there is none within the frame):
// a point (reach 0) or circle (reach = radius) starting at p0 on the front of
// the line through onLine with unit front normal n, reaching that line;
float LineImpactTime(Math::Vector2D p0, Math::Vector2D d, Math::Vector2D onLine, Math::Vector2D n, float reach);
// a circle centre starting at c0 first coming within reach of the point z.
float CircleImpactTime(Math::Vector2D c0, Math::Vector2D d, Math::Vector2D z, float reach);

inline Math::Vector2D Rotated(Math::Vector2D v, float degrees)
{
    const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

inline void ExpectNear(const Math::Vector2D& actual, const Math::Vector2D& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace KelTest
