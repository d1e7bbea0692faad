/*
 * Tests the life of a single game object: ids drawn from a global counter, aging against a
 * lifetime, Release detaching it from layer, engines and mounts, and Clone making a separate
 * object. MakeBodyObject gives a Probe, whose updates and syncs counts show which tick work ran, a
 * collision object and a rigid body in the running game's engines. Most tests use the GameTest
 * fixture's game; the last destroys it first to show objects still work without one.
 */
#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "core/SmartPointer.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FrameworkTesting::Probe;
using Kelvane::GameObject;
using GameObjects = KelTest::GameTest;

// An object of the game with a moving collision object in layer and a body.
Core::SmartPointer<Probe> MakeBodyObject(Kelvane::Layer& layer, const Math::Vector2D& position)
{
    Core::SmartPointer<Probe> object = new Probe("body");
    object->SetPosition(position);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; a failure is recorded and the object is still returned.
    EXPECT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
    EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 0));
    return object;
}

TEST_F(GameObjects, IdsCountFromTheResetInConstructionOrder)
{
    // After the reset, ids are 0 and 1 for the first two objects, and Clone draws the next id, 2,
    // like any construction.
    GameObject::ResetObjectIdCounter();
    Core::SmartPointer<GameObject> first = new GameObject();
    Core::SmartPointer<GameObject> second = new GameObject();
    Core::SmartPointer<GameObject> copy = static_cast<GameObject*>(first->Clone());
    EXPECT_EQ(first->GetID(), 0u);
    EXPECT_EQ(second->GetID(), 1u);
    EXPECT_EQ(copy->GetID(), 2u);
    EXPECT_EQ(GameObject::GetObjectIdCounter(), 3u);
    // Setting the counter makes the next object take 40.
    GameObject::SetObjectIdCounter(40);
    EXPECT_EQ(Core::SmartPointer<GameObject>(new GameObject())->GetID(), 40u);
}

TEST_F(GameObjects, LifeTimeEndsTheObjectInTheTickThatPassesIt)
{
    Core::SmartPointer<Probe> object = new Probe("timed");
    // With lifetime 2 and steps of 0.5, four ticks bring the age to exactly 2.0; reaching the
    // lifetime does not yet end the object, and update and sync run each time.
    object->SetLifeTime(2.0f);
    for (int tick = 1; tick <= 4; ++tick)
        object->Tick(0.5f);
    EXPECT_FLOAT_EQ(object->GetAge(), 2.0f);
    EXPECT_FALSE(object->IsDestroyRequested());
    EXPECT_EQ(object->updates, 4);
    EXPECT_EQ(object->syncs, 4);

    // The fifth tick takes the age to 2.5, past the lifetime: destroy is requested and that tick's
    // update and sync are skipped, so both counts stay at 4.
    object->Tick(0.5f);
    EXPECT_FLOAT_EQ(object->GetAge(), 2.5f);
    EXPECT_TRUE(object->IsDestroyRequested());
    EXPECT_EQ(object->updates, 4);
    EXPECT_EQ(object->syncs, 4);
}

TEST_F(GameObjects, UnlimitedLifeTimeNeverAges)
{
    // Zero and negative lifetimes both mean no limit: the age stays 0 and updates still run every
    // tick.
    for (float lifeTime : {0.0f, -1.0f}) {
        Core::SmartPointer<Probe> object = new Probe("forever");
        object->SetLifeTime(lifeTime);
        for (int tick = 0; tick < 10; ++tick)
            object->Tick(1.0f);
        EXPECT_EQ(object->GetAge(), 0.0f) << lifeTime;
        EXPECT_FALSE(object->IsDestroyRequested()) << lifeTime;
        EXPECT_EQ(object->updates, 10) << lifeTime;
    }
}

TEST_F(GameObjects, ResetAgeRestartsTheCount)
{
    Core::SmartPointer<Probe> object = new Probe("timed");
    object->SetLifeTime(2.0f);
    // 1.5, then a reset, then 1.5 more stays below 2 and nothing happens; another 1.0 brings the
    // age to 2.5 and ends the object.
    object->Tick(1.5f);
    object->ResetAge();
    EXPECT_EQ(object->GetAge(), 0.0f);
    object->Tick(1.5f);
    EXPECT_FALSE(object->IsDestroyRequested());
    object->Tick(1.0f);
    EXPECT_TRUE(object->IsDestroyRequested());
}

TEST_F(GameObjects, ReleaseDetachesEverythingOnce)
{
    Kelvane::Layer layer(0.0f);
    Core::SmartPointer<Probe> object = MakeBodyObject(layer, {3.0f, 4.0f});
    Core::SmartPointer<GameObject> parent = new GameObject();
    Core::SmartPointer<GameObject> child = new GameObject();
    parent->Mount(object.Get());
    object->Mount(child.Get());
    layer.AddGameObject(object.Get());
    const std::uint32_t collisionId = object->GetCollisionId();
    const std::uint32_t physicsId = object->GetPhysicsId();
    ASSERT_NE(object->GetCollisionObject(), nullptr);
    ASSERT_NE(physicsId, 0u);

    // One call clears the layer, the collision object, the body and both mount links, the parent's
    // and the child's.
    object->Release();
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->GetLayer(), nullptr);
    EXPECT_EQ(object->GetCollisionObject(), nullptr);
    // The collision id stays on the object although the engine no longer holds anything there,
    // while the physics id is zeroed.
    EXPECT_EQ(object->GetCollisionId(), collisionId);
    EXPECT_EQ(Game().GetCollisionEngine()->GetObject(static_cast<std::int32_t>(collisionId)), nullptr);
    EXPECT_EQ(object->GetPhysicsId(), 0u);
    EXPECT_EQ(Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(physicsId)), nullptr);
    EXPECT_FALSE(object->IsMounted());
    EXPECT_EQ(parent->GetMountsCount(), 0);
    EXPECT_EQ(object->GetMountsCount(), 0);
    EXPECT_FALSE(child->IsMounted());

    // A later object takes the freed slot: the released object no longer
    // reaches it.
    Core::SmartPointer<Probe> successor = MakeBodyObject(layer, {0.0f, 0.0f});
    // The successor must reuse the freed collision id, or the rest of the test would not show
    // anything.
    ASSERT_EQ(successor->GetCollisionId(), collisionId);
    // A second Release and a SetPosition must not reach the successor at the same id: its position
    // stays (0,0) and its body stays in the engine.
    object->Release();
    object->SetPosition({50.0f, 50.0f});
    EXPECT_EQ(object->GetCollisionObject(), nullptr);
    EXPECT_EQ(successor->GetCollisionObject()->position, (Math::Vector2D{0.0f, 0.0f}));
    EXPECT_NE(Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(successor->GetPhysicsId())), nullptr);
}

TEST_F(GameObjects, CopyIsANewUnattachedObjectWithItsOwnEngineParts)
{
    Kelvane::Layer layer(0.0f);
    Core::SmartPointer<Probe> source = MakeBodyObject(layer, {7.0f, -2.0f});
    source->SetRotationAngle(30.0f);
    source->SetScale(2.0f, 3.0f);
    source->SetOpacity(0.25f);
    source->SetModulationColor({0.5f, 0.25f, 0.125f, 1.0f});
    source->SetLifeTime(9.0f);
    source->SetZOrder(4.0f);
    source->SetVisible(false);
    Core::SmartPointer<GameObject> child = new GameObject();
    source->Mount(child.Get());
    layer.AddGameObject(source.Get());

    Core::SmartPointer<Probe> copy = static_cast<Probe*>(source->Clone());
    // Only the copy pointer refers to the clone.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_NE(copy->GetID(), source->GetID());
    EXPECT_EQ(copy->GetName(), "body");
    EXPECT_EQ(copy->GetPosition(), source->GetPosition());
    EXPECT_FLOAT_EQ(copy->GetRotationAngle(), 30.0f);
    EXPECT_EQ(copy->GetScaleX(), 2.0f);
    EXPECT_EQ(copy->GetScaleY(), 3.0f);
    EXPECT_EQ(copy->GetOpacity(), 0.25f);
    EXPECT_EQ(copy->GetModulationColor().b, 0.125f);
    EXPECT_EQ(copy->GetLifeTime(), 9.0f);
    EXPECT_EQ(copy->GetZOrder(), 4.0f);
    // Mounts and the layer are not copied; the child stays on the source, as checked at the end.
    EXPECT_EQ(copy->GetMountsCount(), 0);
    EXPECT_EQ(copy->GetLayer(), nullptr);
    EXPECT_EQ(copy->GetNetworkTypeName(), "0");
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_NE(copy->GetNode(), source->GetNode());

    // The clone gets its own collision object and body at new ids, both pointing back to the copy
    // and placed at the source's position.
    Collision2D::DynamicObject* moving = copy->GetCollisionObject();
    ASSERT_NE(moving, nullptr);
    EXPECT_NE(copy->GetCollisionId(), source->GetCollisionId());
    EXPECT_EQ(moving->GetUserData(), copy.Get());
    EXPECT_EQ(moving->position, (Math::Vector2D{7.0f, -2.0f}));
    Physics2D::RigidBody* body = Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(copy->GetPhysicsId()));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(copy->GetPhysicsId(), source->GetPhysicsId());
    EXPECT_EQ(body->GetData(), copy.Get());

    // The copy's parts go with the copy.
    const auto copyCollisionId = static_cast<std::int32_t>(copy->GetCollisionId());
    const auto copyPhysicsId = static_cast<std::int32_t>(copy->GetPhysicsId());
    // Dropping the last reference removes the copy's collision object and body and leaves the
    // source's parts and its child in place.
    copy = nullptr;
    EXPECT_EQ(Game().GetCollisionEngine()->GetObject(copyCollisionId), nullptr);
    EXPECT_EQ(Game().GetPhysicsEngine()->GetRigidBody(copyPhysicsId), nullptr);
    EXPECT_NE(source->GetCollisionObject(), nullptr);
    EXPECT_EQ(child->GetMountSupport(), source.Get());
}

TEST_F(GameObjects, CopyOfADestroyedObjectIsDestroyedAndTakesNoEnginePart)
{
    Kelvane::Layer layer(0.0f);
    Core::SmartPointer<Probe> source = MakeBodyObject(layer, {1.0f, 1.0f});
    source->Release();
    // Its freed slots go to a successor, which the copy must not duplicate.
    Core::SmartPointer<Probe> successor = MakeBodyObject(layer, {0.0f, 0.0f});
    // Body count before cloning, to show the clone adds none.
    const int bodies = static_cast<int>(Game().GetPhysicsEngine()->GetRigidBodies().size());

    Core::SmartPointer<Probe> copy = static_cast<Probe*>(source->Clone());
    // The clone stays destroyed and takes neither a collision object nor a body, so the
    // successor's slots are not shared.
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(copy->GetCollisionObject(), nullptr);
    EXPECT_EQ(copy->GetPhysicsId(), 0u);
    EXPECT_EQ(static_cast<int>(Game().GetPhysicsEngine()->GetRigidBodies().size()), bodies);
}

TEST_F(GameObjects, ObjectsLiveWithoutAGame)
{
    DestroyGame();
    Core::SmartPointer<GameObject> object = new GameObject();
    object->SetPosition({1.0f, 2.0f});
    // Kept in a unique_ptr and passed by get(), so the test deletes it after AddCollision fails
    // without a game.
    const std::unique_ptr<Collision2D::DynamicObject> moving(new Collision2D::DynamicObject());
    EXPECT_FALSE(object->AddCollision(moving.get(), 0));
    EXPECT_EQ(moving->GetUserData(), nullptr);
    EXPECT_FALSE(object->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    Core::SmartPointer<GameObject> copy = static_cast<GameObject*>(object->Clone());
    EXPECT_EQ(copy->GetPosition(), (Math::Vector2D{1.0f, 2.0f}));
    EXPECT_EQ(copy->GetCollisionId(), 0u);
    object->Release();
}

} // namespace
