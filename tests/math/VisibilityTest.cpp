/*
 * Checks the visibility math: frustum corners and planes taken from a perspective projection,
 * whether a box is inside, straddling or outside a frustum, moving a frustum, the plane's "on"
 * band and the point it stores, and merging boxes and their face planes. Box builds its boxes with
 * BoundingBox::Enclose, and StandardFrustum builds a 90-degree frustum whose near and far corners
 * lie at plus or minus the depth. The expected values follow from that camera, which looks down -z
 * from the origin.
 */
#include "math/BoundingBox.h"
#include "math/Frustum.h"
#include "math/Matrix4x4.h"
#include "math/Plane.h"
#include "math/Vector3D.h"

#include <gtest/gtest.h>

namespace {

using Math::BoundingBox;
using Math::Frustum;
using Math::Matrix4x4;
using Math::Plane;
using Math::Vector3D;

void ExpectVectorNear(const Vector3D& actual, const Vector3D& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The box spanning [low, high], built the way the scene graph builds boxes.
BoundingBox Box(const Vector3D& low, const Vector3D& high)
{
    // Corner 0 holds the low point and the other seven hold the high point; enclosing them with no
    // margin gives the axis-aligned box spanning both.
    BoundingBox corners;
    corners.corners[0] = low;
    for (int i = 1; i < 8; ++i)
        corners.corners[i] = high;
    BoundingBox box;
    BoundingBox::Enclose(box, {&corners, 1}, 0.0f);
    return box;
}

Frustum StandardFrustum()
{
    Frustum frustum;
    // A 90-degree field of view with aspect 1 makes the half-width equal to the depth: plus or
    // minus 1 at the near distance 1 and plus or minus 100 at the far distance 100.
    frustum.SetProjection(Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 100.0f));
    return frustum;
}

TEST(Frustum, SetProjectionDerivesCornersAndPlanes)
{
    const Frustum frustum = StandardFrustum();
    ExpectVectorNear(frustum.corners[0], {1.0f, 1.0f, -1.0f}, 1e-4f);
    ExpectVectorNear(frustum.corners[1], {-1.0f, 1.0f, -1.0f}, 1e-4f);
    ExpectVectorNear(frustum.corners[3], {100.0f, 100.0f, -100.0f}, 1e-2f);
    ExpectVectorNear(frustum.corners[6], {-100.0f, -100.0f, -100.0f}, 1e-2f);
    ExpectVectorNear(frustum.corners[7], {100.0f, -100.0f, -100.0f}, 1e-2f);

    // planes[2] is the near plane, at z = -1 with its normal pointing down -z into the volume.
    const Plane& nearPlane = frustum.planes[2];
    ExpectVectorNear(nearPlane.normal, {0.0f, 0.0f, -1.0f}, 1e-6f);
    EXPECT_NEAR(nearPlane.d, -1.0f, 1e-6f);
    EXPECT_EQ(Vector3D(0.0f, 0.0f, -2.0f).ClassifyToPlane(nearPlane), Math::kInFrontOfPlane);
    EXPECT_EQ(Vector3D(0.0f, 0.0f, 2.0f).ClassifyToPlane(nearPlane), Math::kBehindPlane);
    // Every plane's unit normal points into the volume.
    for (const Plane& plane : frustum.planes) {
        EXPECT_NEAR(plane.normal.Length(), 1.0f, 1e-6f);
        EXPECT_EQ(Vector3D(0.0f, 0.0f, -50.0f).ClassifyToPlane(plane), Math::kInFrontOfPlane);
    }
}

TEST(Frustum, ClassifyBoxes)
{
    const Frustum frustum = StandardFrustum();
    struct Case
    {
        const char* name;
        BoundingBox box;
        int expected;
    };
    // At depth 10 the frustum spans x and y from -10 to 10. So a box at x 9..11 crosses the right
    // plane, and one at x -40..-30 is outside even though it also crosses the top plane. The
    // result must not settle on "intersecting" at the first plane the box crosses.
    const Case cases[] = {
        {"inside", Box({-1.0f, -1.0f, -11.0f}, {1.0f, 1.0f, -9.0f}), Math::kFrustumInside},
        {"straddles the right plane", Box({9.0f, -1.0f, -11.0f}, {11.0f, 1.0f, -9.0f}),
         Math::kFrustumIntersecting},
        // Partly behind the top plane (earlier in the order), wholly behind the
        // left plane (last).
        {"beyond the left plane", Box({-40.0f, 9.0f, -11.0f}, {-30.0f, 11.0f, -9.0f}),
         Math::kFrustumOutside},
        {"behind the camera", Box({-1.0f, -1.0f, 5.0f}, {1.0f, 1.0f, 6.0f}), Math::kFrustumOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Classify(c.box), c.expected) << c.name;
}

TEST(Frustum, TransformMovesCornersAndKeepsUnitNormals)
{
    Frustum frustum = StandardFrustum();
    const Frustum original = frustum;
    // Expected corners are the originals plus (10, -20, 5), written as a subtraction.
    frustum.Transform(Matrix4x4::Translation(10.0f, -20.0f, 5.0f));
    for (int i = 0; i < 8; ++i) {
        ExpectVectorNear(frustum.corners[i], original.corners[i] - Vector3D(-10.0f, 20.0f, -5.0f),
                         1e-3f);
    }
    for (const Plane& plane : frustum.planes)
        EXPECT_NEAR(plane.normal.Length(), 1.0f, 1e-6f);
    // The moved near plane lies one unit in front of the moved camera.
    EXPECT_EQ(Vector3D(10.0f, -20.0f, 3.0f).ClassifyToPlane(frustum.planes[2]),
              Math::kInFrontOfPlane);
    EXPECT_EQ(Vector3D(10.0f, -20.0f, 4.5f).ClassifyToPlane(frustum.planes[2]),
              Math::kBehindPlane);
}

TEST(Plane, ClassifyNearTheStoredPointIsOn)
{
    Plane plane;
    // The normal (0, 0, 2) is stored unnormalised, so c is 2 and d is 0.
    plane.SetPointNormal({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
    EXPECT_EQ(plane.d, 0.0f);
    EXPECT_EQ(plane.c, 2.0f);
    struct Case
    {
        Vector3D point;
        int expected;
    };
    // The band counted as "on" is narrow: z 0.049 is on, z 0.05 is in front, and a point on the
    // plane far from its stored point is still on.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.049f}, Math::kOnPlane},
        {{0.0f, 0.03f, -0.03f}, Math::kOnPlane},
        {{0.0f, 0.0f, 0.05f}, Math::kInFrontOfPlane},
        {{0.0f, 0.0f, -0.05f}, Math::kBehindPlane},
        // Exactly on the plane but far from its stored point.
        {{7.0f, 3.0f, 0.0f}, Math::kOnPlane},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.point.ClassifyToPlane(plane), c.expected)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST(Plane, SetDerivesAPointFromTheFirstLargeCoefficient)
{
    Plane plane;
    // The stored point is -d over the first large coefficient: -(-4)/2 puts it at z = 2.
    plane.Set(0.0f, 0.0f, 2.0f, -4.0f);
    ExpectVectorNear(plane.point, {0.0f, 0.0f, 2.0f}, 0.0f);
    ExpectVectorNear(plane.normal, {0.0f, 0.0f, 2.0f}, 0.0f);
    // 0.0001 is too small to use, so b is chosen: -1/0.5 puts the point at y = -2.
    plane.Set(0.0f, 0.5f, 0.0001f, 1.0f);
    ExpectVectorNear(plane.point, {0.0f, -2.0f, 0.0f}, 0.0f);
    plane.Set(-1.0f, 0.0f, 0.0f, 3.0f);
    ExpectVectorNear(plane.point, {3.0f, 0.0f, 0.0f}, 0.0f);
    // With no large coefficient the point keeps its previous value, (3, 0, 0), while d still
    // becomes 5.
    plane.Set(0.0f, 0.0f, 0.0f, 5.0f);
    ExpectVectorNear(plane.point, {3.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(plane.d, 5.0f);
}

TEST(BoundingBox, MergeIgnoresNegativeMarginAndNeedsNoStartup)
{
    const BoundingBox a = Box({-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    const BoundingBox b = Box({2.0f, -2.0f, 0.5f}, {3.0f, 0.5f, 4.0f});
    struct Case
    {
        float margin;
        float low;
        float high;
    };
    // Together the two boxes span x -1..3, y -2..1 and z 0..4, centred at (1, -0.5, 2). A margin
    // of -5 acts as zero, while 0.5 widens each side, so x becomes -1.5..3.5.
    for (const Case& c : {Case{-5.0f, -1.0f, 3.0f}, Case{0.5f, -1.5f, 3.5f}}) {
        SCOPED_TRACE(c.margin);
        BoundingBox out;
        EXPECT_EQ(&BoundingBox::Merge(out, a, b, c.margin), &out);
        EXPECT_EQ(out.center.x, 1.0f);
        EXPECT_EQ(out.center.y, -0.5f);
        EXPECT_EQ(out.center.z, 2.0f);
        // Corners 0, 3, 4 and 7 take the high x and the others the low x; corner 0 is the high
        // point of all three axes and corner 6 the low point.
        for (int i : {0, 3, 4, 7})
            EXPECT_EQ(out.corners[i].x, c.high);
        for (int i : {1, 2, 5, 6})
            EXPECT_EQ(out.corners[i].x, c.low);
        const float grow = c.margin > 0.0f ? c.margin : 0.0f;
        ExpectVectorNear(out.corners[0], {c.high, 1.0f + grow, 4.0f + grow}, 0.0f);
        ExpectVectorNear(out.corners[6], {c.low, -2.0f - grow, 0.0f - grow}, 0.0f);
    }
}

TEST(BoundingBox, FacePlanesPointOutward)
{
    const BoundingBox box = Box({-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f});
    // The planes come in the order +y, -y, +z, -z, +x, -x. Each normal is scaled by its face's
    // area: for the y faces, the x width 2 times the z depth 6 gives 12.
    const Vector3D outward[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    const float areas[6] = {12, 12, 8, 8, 24, 24};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Plane& plane = box.planes[i];
        ExpectVectorNear(plane.normal, outward[i] * areas[i], 0.0f);
        // The centre lies behind every face plane, which shows the normals point outward.
        EXPECT_EQ(box.center.ClassifyToPlane(plane), Math::kBehindPlane);
    }
    BoundingBox untouched = box;
    // Enclosing an empty list leaves the box unchanged, even with a margin of 1.
    BoundingBox::Enclose(untouched, {}, 1.0f);
    ExpectVectorNear(untouched.corners[0], box.corners[0], 0.0f);
}

} // namespace
