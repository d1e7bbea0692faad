/*
 * Tests how a game object attaches to the collision engine and the physics engine. The collision
 * tests check the packed collision id, user-data links back to the object, slot reuse after
 * replacement and removal, and that tile maps answer apart from dynamic objects. The physics tests
 * check that a rigid body is created once, at the object's pose. They also check that the body's
 * update and post-collision callbacks carry its pose to the object, its children and its collision
 * object. Finally they check that velocity, speed and force calls go through the body and answer
 * false when there is none.
 */
#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "collision/DynamicObject.h"
#include "collision/TileMap.h"
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "physics/DragForce.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Kelvane::GameObject;
using Object = Core::SmartPointer<GameObject>;
using CollisionAndPhysics = KelTest::GameTest;

bool VectorNear(const Math::Vector2D& a, const Math::Vector2D& b)
{
    // Each component may differ by less than 1e-4, enough to absorb rounding from rotation and
    // normalisation.
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

Physics2D::RigidBody* BodyOf(const GameObject& object)
{
    // The object keeps its physics id unsigned, but the engine looks bodies up by a signed 32-bit
    // id.
    return Kelvane::Game::GetInstance()->GetPhysicsEngine()->GetRigidBody(
        static_cast<std::int32_t>(object.GetPhysicsId()));
}

TEST_F(CollisionAndPhysics, CollisionObjectBelongsToTheGameObject)
{
    Kelvane::Layer first(0.0f);
    Kelvane::Layer second(0.0f);
    Object object = new GameObject();
    object->SetPosition({6.0f, 7.0f});
    auto* moving = new Collision2D::DynamicObject();
    ASSERT_TRUE(object->AddCollision(moving, second.GetCollisionId()));
    const auto id = Collision2D::CollisionObjectId::Unpack(static_cast<std::int32_t>(object->GetCollisionId()));
    // The first dynamic object in the engine takes the index one past the start of the dynamic
    // band.
    EXPECT_EQ(id.index, Collision2D::kDynamicObjectBand + 1);
    EXPECT_EQ(id.layer, second.GetCollisionId());
    EXPECT_EQ(object->GetCollisionObject(), moving);
    EXPECT_EQ(moving->GetUserData(), object.Get());
    // The collision object starts at the position the game object had before it was added.
    EXPECT_EQ(moving->position, (Math::Vector2D{6.0f, 7.0f}));
    EXPECT_EQ(object->GetTileMapCollisionObject(), nullptr);

    // A second collision object replaces the first in the engine: the next
    // object takes the slot after it, not after both.
    ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), second.GetCollisionId()));
    Object other = new GameObject();
    ASSERT_TRUE(other->AddCollision(new Collision2D::DynamicObject(), second.GetCollisionId()));
    EXPECT_EQ(Collision2D::CollisionObjectId::Unpack(static_cast<std::int32_t>(other->GetCollisionId())).index,
              Collision2D::kDynamicObjectBand + 2);

    // A nonzero rectangle count in the results is what makes ObjectInCollision answer true.
    object->GetCollisionObject()->GetCollisionResults().rectangles.count = 1;
    EXPECT_TRUE(object->ObjectInCollision());
    // After removal the id is 0, and the object reports neither a collision nor any results.
    object->RemoveCollision();
    EXPECT_EQ(object->GetCollisionId(), 0u);
    EXPECT_FALSE(object->ObjectInCollision());
    EXPECT_FALSE(object->GetCollisionResults().GetResults());

    // The freed slot goes to a newcomer, which the first object's moves leave
    // alone.
    Object newcomer = new GameObject();
    ASSERT_TRUE(newcomer->AddCollision(new Collision2D::DynamicObject(), second.GetCollisionId()));
    // Moving and turning the old object must not reach the newcomer's collision object, which now
    // sits in the freed slot.
    object->SetPosition({50.0f, 50.0f});
    object->SetRotationAngle(30.0f);
    EXPECT_EQ(newcomer->GetCollisionObject()->position, (Math::Vector2D{0.0f, 0.0f}));
    EXPECT_EQ(newcomer->GetCollisionObject()->orientation, 0.0f);

    // A layer the engine does not have keeps the object with the caller.
    const std::unique_ptr<Collision2D::DynamicObject> refused(new Collision2D::DynamicObject());
    // Layer 9 is not in the engine, so the add fails, the id stays 0 and no user data is set; the
    // unique_ptr still owns the object and deletes it.
    EXPECT_FALSE(object->AddCollision(refused.get(), 9));
    EXPECT_EQ(refused->GetUserData(), nullptr);
    EXPECT_EQ(object->GetCollisionId(), 0u);
}

TEST_F(CollisionAndPhysics, TileMapAnswersAsTheTileMap)
{
    Kelvane::Layer layer(0.0f);
    Object object = new GameObject();
    auto* map = new Collision2D::TileMap();
    ASSERT_TRUE(object->AddCollision(map, layer.GetCollisionId()));
    EXPECT_EQ(object->GetTileMapCollisionObject(), map);
    EXPECT_EQ(map->GetUserData(), object.Get());
    // A tile map answers only through GetTileMapCollisionObject, while GetCollisionObject and the
    // results stay empty.
    EXPECT_EQ(object->GetCollisionObject(), nullptr);
    EXPECT_FALSE(object->GetCollisionResults().GetResults());
}

TEST_F(CollisionAndPhysics, BodyStartsAtThePoseAndIsAddedOnce)
{
    Object object = new GameObject();
    object->SetPosition({3.0f, -4.0f});
    object->SetRotationAngle(60.0f);
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, {}), 1));
    const std::uint32_t id = object->GetPhysicsId();
    ASSERT_NE(id, 0u);
    // A second add is refused and keeps the first body, its id and its mass of 2.
    EXPECT_FALSE(object->AddPhysicalProperties(Physics2D::MassProperties(5.0f, 1.0f, {}), 1));
    EXPECT_EQ(object->GetPhysicsId(), id);
    EXPECT_EQ(Game().GetPhysicsEngine()->GetRigidBodies().size(), 1u);
    const Physics2D::RigidBody* body = BodyOf(*object);
    EXPECT_EQ(body->GetMassProperties().GetMass(), 2.0f);
    EXPECT_EQ(body->GetData(), object.Get());
    EXPECT_EQ(body->GetPosition(), (Math::Vector2D{3.0f, -4.0f}));
    // The body starts at the object's rotation of 60 as well as at its position.
    EXPECT_NEAR(body->GetOrientation(), 60.0f, 1e-4f);

    EXPECT_TRUE(object->RemovePhysicalProperties());
    EXPECT_EQ(object->GetPhysicsId(), 0u);
    EXPECT_FALSE(object->RemovePhysicalProperties());
}

TEST_F(CollisionAndPhysics, BodyCallbacksMoveTheWholeObject)
{
    Kelvane::Layer layer(0.0f);
    Object object = new GameObject();
    Object child = new GameObject();
    child->SetPosition({1.0f, 0.0f});
    object->Mount(child.Get());
    ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 0));
    Physics2D::RigidBody* body = BodyOf(*object);
    Collision2D::DynamicObject* moving = object->GetCollisionObject();

    body->SetPosition({10.0f, 20.0f});
    body->SetOrientation(90.0f);
    // The update callback copies the body's pose to the object, its collision object and its scene
    // node, but leaves the collision object's old position alone.
    GameObject::OnRigidBodyUpdate(body, object.Get());
    EXPECT_EQ(object->GetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_NEAR(object->GetRotationAngle(), 90.0f, 1e-4f);
    EXPECT_EQ(moving->position, (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_NEAR(moving->orientation, 90.0f, 1e-4f);
    EXPECT_EQ(moving->oldPosition, (Math::Vector2D{}));
    // The child's local offset (1, 0) turned by 90 becomes (0, 1), so the child lands at (10, 20)
    // + (0, 1) = (10, 21).
    EXPECT_TRUE(VectorNear(child->GetPosition(), {10.0f, 21.0f}));
    EXPECT_EQ(object->GetNode()->GetTransformation()->m[12], 10.0f);
    EXPECT_EQ(object->GetNode()->GetTransformation()->m[13], 20.0f);

    body->SetPosition({12.0f, 20.0f});
    // After a collision the callback moves the object and records the pose as the collision
    // object's old pose. The collision object's current position stays at (10, 20).
    GameObject::OnRigidBodyPostCollision(body, object.Get());
    EXPECT_EQ(object->GetPosition(), (Math::Vector2D{12.0f, 20.0f}));
    EXPECT_EQ(moving->oldPosition, (Math::Vector2D{12.0f, 20.0f}));
    EXPECT_NEAR(moving->oldOrientation, 90.0f, 1e-4f);
    EXPECT_EQ(moving->position, (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_TRUE(VectorNear(child->GetPosition(), {12.0f, 21.0f}));

    // A step of the engine reports through the same callbacks.
    body->SetVelocity({0.0f, 0.0f});
    // Once the update callback is cleared, only SetRigidBodyCallbacks can put it back, and the
    // engine step below checks that it does.
    body->SetUpdateCallback(nullptr);
    GameObject::SetRigidBodyCallbacks(Game().GetPhysicsEngine()->GetRigidBodies());
    body->SetPosition({0.0f, 0.0f});
    // The body starts from the origin at zero velocity; after one step the object must sit exactly
    // where the body is.
    Game().GetPhysicsEngine()->Update(0.01f);
    EXPECT_EQ(object->GetPosition(), body->GetPosition());
}

TEST_F(CollisionAndPhysics, SpeedAndDirectionWorkOnTheVelocity)
{
    Object object = new GameObject();
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 3));
    Math::Vector2D velocity;
    float speed = -1.0f;

    ASSERT_TRUE(object->SetSpeed(10.0f));
    ASSERT_TRUE(object->GetVelocity(velocity));
    // With zero velocity there is no direction to scale, so setting a speed leaves the velocity at
    // zero.
    EXPECT_EQ(velocity, (Math::Vector2D{}));

    ASSERT_TRUE(object->SetVelocity({3.0f, 4.0f}));
    ASSERT_TRUE(object->GetSpeed(speed));
    EXPECT_NEAR(speed, 5.0f, 1e-4f);
    // A speed of 10 scales the (3, 4) velocity, whose length is 5, by 2, giving (6, 8).
    ASSERT_TRUE(object->SetSpeed(10.0f));
    ASSERT_TRUE(object->GetVelocity(velocity));
    EXPECT_TRUE(VectorNear(velocity, {6.0f, 8.0f}));

    ASSERT_TRUE(object->SetVelocityDirection({0.0f, -3.0f}));
    ASSERT_TRUE(object->GetVelocity(velocity));
    // The direction (0, -3) is normalised and takes on the current speed of 10.
    EXPECT_TRUE(VectorNear(velocity, {0.0f, -10.0f}));
    Math::Vector2D direction;
    ASSERT_TRUE(object->GetVelocityDirection(direction));
    EXPECT_TRUE(VectorNear(direction, {0.0f, -1.0f}));

    float angular = 0.0f;
    ASSERT_TRUE(object->SetAngularVelocity(45.0f));
    ASSERT_TRUE(object->GetAngularVelocity(angular));
    EXPECT_NEAR(angular, 45.0f, 1e-3f);

    EXPECT_TRUE(object->AddForce(new Physics2D::DragForce(1.0f, 1.0f)));
    // Forces are removed by index; 0 is the drag force just added.
    EXPECT_TRUE(object->RemoveForce(0));
    EXPECT_TRUE(object->AddForce(new Physics2D::DragForce(1.0f, 1.0f)));
    EXPECT_TRUE(object->RemoveAllForces());
    Math::Vector2D center;
    EXPECT_TRUE(object->GetCenterOfMass(center));
    EXPECT_TRUE(object->SetMassProperties(Physics2D::MassProperties(4.0f, 1.0f, {})));
    EXPECT_EQ(object->GetMassProperties().GetMass(), 4.0f);
}

TEST_F(CollisionAndPhysics, WithoutABodyEveryPhysicsOperationAnswersFalse)
{
    Object object = new GameObject();
    Math::Vector2D vector{9.0f, 9.0f};
    float speed = 9.0f;
    float angular = 9.0f;
    EXPECT_FALSE(object->GetSpeed(speed));
    // Getters answer false without a body and also zero their output.
    EXPECT_EQ(speed, 0.0f);
    EXPECT_FALSE(object->GetAngularVelocity(angular));
    EXPECT_EQ(angular, 0.0f);
    EXPECT_FALSE(object->SetSpeed(1.0f));
    EXPECT_FALSE(object->SetVelocity({1.0f, 0.0f}));
    EXPECT_FALSE(object->GetVelocity(vector));
    EXPECT_FALSE(object->SetVelocityDirection({1.0f, 0.0f}));
    EXPECT_FALSE(object->GetVelocityDirection(vector));
    EXPECT_FALSE(object->SetAngularVelocity(1.0f));
    EXPECT_FALSE(object->AddForce(new Physics2D::DragForce(1.0f, 1.0f)));
    EXPECT_FALSE(object->RemoveForce(0));
    EXPECT_FALSE(object->RemoveAllForces());
    EXPECT_FALSE(object->SetMassProperties(Physics2D::MassProperties(1.0f, 1.0f, {})));
    EXPECT_FALSE(object->GetCenterOfMass(vector));
    EXPECT_FALSE(object->RemovePhysicalProperties());
    // Without a body the mass properties read as zero mass and zero inertia.
    EXPECT_EQ(object->GetMassProperties().GetMass(), 0.0f);
    EXPECT_EQ(object->GetMassProperties().GetInertia(), 0.0f);
}

} // namespace
