/*
 * Checks GameObject mounting and pose setters. A support carries its mounted children through
 * moves and turns, and the node matrix must match the one ExpectedTransform builds from the pose.
 * Mount links keep one support per child and refuse cycles, and setters drop non-finite arguments
 * whole. The cases in SupportsCarryTheirMountedObjects each get a fresh Layer, which those that
 * add a collision object take their collision id from. Near and MatrixNear compare within a
 * tolerance and report the values that differ.
 */
#include "collision/DynamicObject.h"
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <numbers>

namespace {

using Kelvane::GameObject;
using Mounting = KelTest::GameTest;
using Object = Core::SmartPointer<GameObject>;

// The absolute slack Near allows on each coordinate.
constexpr float kTolerance = 1e-5f;

// A new GameObject at (x, y), with every other part of its pose at its default.
Object At(float x, float y)
{
    Object object = new GameObject();
    object->SetPosition({x, y});
    return object;
}

::testing::AssertionResult Near(const Math::Vector2D& actual, const Math::Vector2D& expected)
{
    // Both components must be within kTolerance; the failure message prints both vectors.
    if (std::fabs(actual.x - expected.x) <= kTolerance && std::fabs(actual.y - expected.y) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// The node transform of a pose, written out: a local point q goes to
// R(a) (S q - c) + c + (p - c) at depth z.
Math::Matrix4x4 ExpectedTransform(const GameObject& object)
{
    // Converts degrees to radians and works in double before each element is cast to float.
    const double radians = object.GetRotationAngle() * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const Math::Vector2D& p = object.GetPosition();
    const Math::Vector2D& center = object.GetCenter();
    Math::Matrix4x4 m;
    // Column-major layout: m[0], m[1] hold the scaled x axis (c·sx, s·sx), and m[4], m[5] hold the
    // scaled y axis (-s·sy, c·sy).
    m.m[0] = static_cast<float>(c * object.GetScaleX());
    m.m[1] = static_cast<float>(s * object.GetScaleX());
    m.m[4] = static_cast<float>(-s * object.GetScaleY());
    m.m[5] = static_cast<float>(c * object.GetScaleY());
    // Expanding the formula gives R S q + p - R c, so the translation is p minus the rotated
    // centre. At 90° with centre (2, 1), R c is (-1, 2), so the translation is (p.x + 1, p.y - 2).
    m.m[12] = static_cast<float>(p.x - (c * center.x - s * center.y));
    m.m[13] = static_cast<float>(p.y - (s * center.x + c * center.y));
    // The z-order becomes the translation's z component.
    m.m[14] = object.GetZOrder();
    return m;
}

::testing::AssertionResult MatrixNear(const Math::Matrix4x4& actual, const Math::Matrix4x4& expected)
{
    // The slack is relative: 1e-4 for elements up to 1 in size, and 0.04 for an expected 400.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(actual.m[i] - expected.m[i]) > 1e-4f * std::max(1.0f, std::fabs(expected.m[i])))
            return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i] << ", expected "
                                                 << expected.m[i];
    }
    return ::testing::AssertionSuccess();
}

const Math::Matrix4x4& NodeMatrix(const GameObject& object)
{
    // Dereferences the node's transformation, so the object must have a node.
    return *object.GetNode()->GetTransformation();
}

// A named case, so SCOPED_TRACE can label any failure inside run.
struct MountCase
{
    const char* name;
    std::function<void(Kelvane::Layer& layer)> run;
};

TEST_F(Mounting, SupportsCarryTheirMountedObjects)
{
    const std::vector<MountCase> cases = {
        {"a turn and a move of the support carry the child",
         [](Kelvane::Layer&) {
             Object support = At(0.0f, 0.0f);
             Object child = At(10.0f, 0.0f);
             // The child starts at (10, 0), turned 15° of its own.
             child->SetRotationAngle(15.0f);
             support->Mount(child.Get());
             // The support turns about its own position: the child goes from (10, 0) to (0, 10),
             // and its angle goes from 15 to 105.
             support->SetRotationAngle(90.0f);
             EXPECT_TRUE(Near(child->GetPosition(), {0.0f, 10.0f}));
             EXPECT_FLOAT_EQ(child->GetRotationAngle(), 105.0f);
             // A move of the support shifts the child by the same (5, 5), to (5, 15).
             support->SetPosition({5.0f, 5.0f});
             EXPECT_TRUE(Near(child->GetPosition(), {5.0f, 15.0f}));
             // The child's node matrix must have been rebuilt from its carried pose.
             EXPECT_TRUE(MatrixNear(NodeMatrix(*child), ExpectedTransform(*child)));
         }},
        {"a grandchild turns about the top support",
         [](Kelvane::Layer&) {
             Object top = At(0.0f, 0.0f);
             Object middle = At(10.0f, 0.0f);
             Object bottom = At(20.0f, 0.0f);
             top->Mount(middle.Get());
             middle->Mount(bottom.Get());
             // The grandchild turns about the top support, not about middle, so (20, 0) goes to
             // (0, 20).
             top->SetRotationAngle(90.0f);
             EXPECT_TRUE(Near(middle->GetPosition(), {0.0f, 10.0f}));
             EXPECT_TRUE(Near(bottom->GetPosition(), {0.0f, 20.0f}));
             EXPECT_FLOAT_EQ(bottom->GetRotationAngle(), 90.0f);
         }},
        {"SetCenter moves the node, the collision centre and the centre of mass only",
         [](Kelvane::Layer& layer) {
             Object object = At(5.0f, 5.0f);
             Object child = At(8.0f, 5.0f);
             object->Mount(child.Get());
             ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
             // The mass given here is 2, which the checks below expect to survive SetCenter.
             ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 3.0f, {}), 0));
             object->SetRotationAngle(90.0f);
             const Math::Vector2D position = object->GetPosition();
             const Math::Vector2D childPosition = child->GetPosition();
             const Math::Matrix4x4 before = NodeMatrix(*object);
             // At 90° the new centre shifts the node translation by (1, -2), while the position,
             // the child and the mass stay as they were.
             object->SetCenter({2.0f, 1.0f});
             EXPECT_EQ(object->GetPosition(), position);
             EXPECT_EQ(child->GetPosition(), childPosition);
             EXPECT_FALSE(MatrixNear(NodeMatrix(*object), before));
             EXPECT_TRUE(MatrixNear(NodeMatrix(*object), ExpectedTransform(*object)));
             EXPECT_EQ(object->GetCollisionObject()->center, (Math::Vector2D{2.0f, 1.0f}));
             EXPECT_EQ(object->GetMassProperties().GetCenterOfMass(), (Math::Vector2D{2.0f, 1.0f}));
             EXPECT_EQ(object->GetMassProperties().GetMass(), 2.0f);
         }},
        {"SetZOrder waits for the next setter",
         [](Kelvane::Layer&) {
             Object object = At(1.0f, 2.0f);
             const Math::Matrix4x4 before = NodeMatrix(*object);
             // The z-order is stored, but the matrix stays as it was.
             object->SetZOrder(7.0f);
             EXPECT_TRUE(MatrixNear(NodeMatrix(*object), before));
             // Any later setter rebuilds the matrix, even a scale to the same 1, 1, and that picks
             // up the z of 7.
             object->SetScale(1.0f, 1.0f);
             EXPECT_EQ(NodeMatrix(*object).m[14], 7.0f);
         }},
        {"mounting on itself and unmounting a stranger change nothing",
         [](Kelvane::Layer&) {
             Object a = At(0.0f, 0.0f);
             Object b = At(1.0f, 0.0f);
             Object child = At(2.0f, 0.0f);
             // Mounting an object on itself is ignored.
             a->Mount(a.Get());
             EXPECT_FALSE(a->IsMounted());
             EXPECT_EQ(a->GetMountsCount(), 0);
             a->Mount(child.Get());
             // b does not hold child, so this unmount leaves a's link alone; a unmounting itself
             // is also ignored.
             b->UnMount(child.Get());
             a->UnMount(a.Get());
             EXPECT_EQ(child->GetMountSupport(), a.Get());
             EXPECT_EQ(a->GetMountsCount(), 1);
             a->UnMount(child.Get());
             EXPECT_FALSE(child->IsMounted());
             EXPECT_EQ(a->GetMountsCount(), 0);
         }},
        {"with the node-transform flag clear the engines and children follow, the node stays",
         [](Kelvane::Layer& layer) {
             Object object = At(1.0f, 1.0f);
             Object child = At(2.0f, 1.0f);
             object->Mount(child.Get());
             ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
             ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 3));
             const Math::Matrix4x4 before = NodeMatrix(*object);
             // With the flag clear, the setters below leave the node matrix frozen while the
             // collision object, the rigid body and the children follow.
             object->SetNodeTransform(false);
             object->SetPosition({3.0f, 4.0f});
             object->SetRotationAngle(45.0f);
             object->SetScale(2.0f, 2.0f);
             EXPECT_TRUE(MatrixNear(NodeMatrix(*object), before));
             EXPECT_EQ(object->GetCollisionObject()->position, (Math::Vector2D{3.0f, 4.0f}));
             EXPECT_EQ(object->GetCollisionObject()->orientation, 45.0f);
             // The rigid body is looked up in the game's physics engine by the object's physics
             // id.
             const Physics2D::RigidBody* body =
                 Kelvane::Game::GetInstance()->GetPhysicsEngine()->GetRigidBody(
                     static_cast<std::int32_t>(object->GetPhysicsId()));
             EXPECT_EQ(body->GetPosition(), (Math::Vector2D{3.0f, 4.0f}));
             EXPECT_NEAR(body->GetOrientation(), 45.0f, 1e-4f);
             // The child was 1 to the right. After a 45° turn and the move to (3, 4), it sits at
             // (3 + √0.5, 4 + √0.5); the scale of 2 does not stretch that offset.
             const float half = std::sqrt(0.5f);
             EXPECT_TRUE(Near(child->GetPosition(), {3.0f + half, 4.0f + half}));
         }},
        {"the node transform is the pose's product",
         [](Kelvane::Layer&) {
             struct Pose
             {
                 Math::Vector2D position, center;
                 float degrees, scaleX, scaleY, z;
             };
             // Three poses: identity, a turned and scaled one with an offset centre, and one with
             // a negative angle and a negative x scale.
             for (const Pose& pose : {Pose{{10.0f, 20.0f}, {0.0f, 0.0f}, 0.0f, 1.0f, 1.0f, 0.0f},
                                      Pose{{-3.0f, 7.5f}, {4.0f, -2.0f}, 30.0f, 2.0f, 0.5f, 3.0f},
                                      Pose{{400.0f, 300.0f}, {16.0f, 8.0f}, -135.0f, -1.0f, 1.5f, -2.0f}}) {
                 Object object = new GameObject();
                 // The z-order is set first, so SetPosition, as the last setter, is what must
                 // bring it into the matrix.
                 object->SetZOrder(pose.z);
                 object->SetCenter(pose.center);
                 object->SetScale(pose.scaleX, pose.scaleY);
                 object->SetRotationAngle(pose.degrees);
                 object->SetPosition(pose.position);
                 EXPECT_TRUE(MatrixNear(NodeMatrix(*object), ExpectedTransform(*object))) << pose.degrees;
             }
         }},
        {"directions give and take the rotation angle",
         [](Kelvane::Layer&) {
             Object object = new GameObject();
             // Only the direction's angle counts: (0, 2) gives 90°, and GetDirection returns the
             // unit vector (0, 1).
             object->SetDirection({0.0f, 2.0f});
             EXPECT_NEAR(object->GetRotationAngle(), 90.0f, 1e-4f);
             EXPECT_TRUE(Near(object->GetDirection(), {0.0f, 1.0f}));
             // The direction becomes (-1, 1), so the angle is 135°; the y of 0 then gives (-1, 0),
             // which is 180°.
             object->SetDirectionX(-1.0f);
             EXPECT_NEAR(object->GetRotationAngle(), 135.0f, 1e-4f);
             object->SetDirectionY(0.0f);
             EXPECT_NEAR(object->GetRotationAngle(), 180.0f, 1e-4f);
         }},
    };
    for (const MountCase& mountCase : cases) {
        SCOPED_TRACE(mountCase.name);
        // A new layer for each case, destroyed when the case ends.
        Kelvane::Layer layer(0.0f);
        mountCase.run(layer);
    }
}

TEST_F(Mounting, MountingKeepsOneSupportAndNoCycle)
{
    Object a = At(0.0f, 0.0f);
    Object b = At(1.0f, 0.0f);
    Object child = At(2.0f, 0.0f);

    // Mounted again elsewhere: the first support forgets it.
    a->Mount(child.Get());
    // Mounting on b moves child off a, so a's count drops to 0.
    b->Mount(child.Get());
    EXPECT_EQ(a->GetMountsCount(), 0);
    EXPECT_EQ(b->GetMountsCount(), 1);
    EXPECT_EQ(child->GetMountSupport(), b.Get());
    // Moving the old support no longer moves the child, which stays at (2, 0).
    a->SetPosition({100.0f, 0.0f});
    EXPECT_EQ(child->GetPosition(), (Math::Vector2D{2.0f, 0.0f}));

    // Listed once.
    b->Mount(child.Get());
    EXPECT_EQ(b->GetMountsCount(), 1);

    // A cycle, directly or through others, is refused.
    child->Mount(b.Get());
    // a may carry b; child on a would then close the cycle a, b, child, a, so the next line is
    // refused.
    a->Mount(b.Get());
    child->Mount(a.Get());
    EXPECT_EQ(child->GetMountsCount(), 0);
    EXPECT_EQ(a->GetMountSupport(), nullptr);
    // Turning the head of the chain a, b, child must carry down it and return.
    a->SetRotationAngle(45.0f);

    // GetMount returns null for any index outside 0 to count - 1, including -1.
    EXPECT_EQ(a->GetMount(0), b.Get());
    EXPECT_EQ(a->GetMount(1), nullptr);
    EXPECT_EQ(a->GetMount(-1), nullptr);

    // Whichever side goes first, the other keeps no link to it.
    b = nullptr;
    // Dropping the last reference to b destroys it: a no longer lists it, and child has no
    // support.
    EXPECT_EQ(a->GetMountsCount(), 0);
    EXPECT_FALSE(child->IsMounted());
    // Moving child afterwards must not reach the destroyed b.
    child->SetPosition({0.0f, 0.0f});
}

TEST_F(Mounting, NonFiniteValuesLeaveThePoseAsItWas)
{
    Object object = At(1.0f, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each setter drops a non-finite argument as a whole: the y of 0 here is not taken, so y stays
    // 2.
    object->SetPosition({nan, 0.0f});
    object->SetPositionY(infinity);
    object->SetRotationAngle(nan);
    object->SetCenter({0.0f, infinity});
    // The NaN x scale makes SetScale keep both factors, leaving the default scale of 1.
    object->SetScale(nan, 1.0f);
    object->SetZOrder(infinity);
    // The pose ends as At left it: position (1, 2) and, at their defaults, angle 0, centre (0, 0),
    // scale 1 and z-order 0.
    EXPECT_EQ(object->GetPosition(), (Math::Vector2D{1.0f, 2.0f}));
    EXPECT_EQ(object->GetRotationAngle(), 0.0f);
    EXPECT_EQ(object->GetCenter(), (Math::Vector2D{}));
    EXPECT_EQ(object->GetScaleX(), 1.0f);
    EXPECT_EQ(object->GetZOrder(), 0.0f);
}

} // namespace
