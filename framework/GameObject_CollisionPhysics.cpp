/*
 * Connects a GameObject to the current game's collision and physics engines through two ids,
 * collisionId_ and physicsId_, where 0 means none. Each query or change looks the engine up again
 * and passes the id, so a missing engine gives false, null, a default value or 0. Collision calls
 * go through LiveCollisionId, which yields 0 once the object is released. The rigid body carries
 * the object as its user pointer and calls back after each update and after collisions. Each
 * callback copies the body's pose onto the object through MoveTo and TurnTo.
 */
#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "collision/MainCollisionObject.h"
#include "collision/TileMap.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "physics/Force.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"

namespace Kelvane {

bool GameObject::AddCollision(Collision2D::MainCollisionObject* object, std::int32_t layerIndex)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    if (!collision || !object)
        return false;
    // Left in the engine, the earlier object would name this one as its
    // owner after it is gone.
    RemoveCollision();
    // User data is set before AddObject and cleared again when the engine answers with id 0, so a
    // rejected object is not left naming this one.
    object->SetUserData(this);
    // Only an id of exactly 0 counts as failure.
    collisionId_ = static_cast<std::uint32_t>(collision->AddObject(object, layerIndex, position_));
    if (collisionId_ == 0)
        object->SetUserData(nullptr);
    return collisionId_ != 0;
}

// collisionId_ is cleared even with no current engine, so later calls act as if nothing had been
// added.
void GameObject::RemoveCollision()
{
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->RemoveObject(LiveCollisionId());
    collisionId_ = 0;
}

Collision2D::DynamicObject* GameObject::GetCollisionObject() const
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return collision ? collision->GetDynamicObject(LiveCollisionId()) : nullptr;
}

Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return collision ? collision->GetTileMap(LiveCollisionId()) : nullptr;
}

// The handle wraps a null pointer when there is no engine.
CollisionResultsHandle GameObject::GetCollisionResults() const
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return CollisionResultsHandle(collision ? collision->GetDynamicObjectResults(LiveCollisionId()) : nullptr);
}

bool GameObject::ObjectInCollision() const
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return collision && collision->ObjectInCollision(LiveCollisionId());
}

// Each object has at most one body: a second call returns false while physicsId_ is set.
bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties, std::int32_t integratorKind)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    if (!physics || physicsId_ != 0)
        return false;
    Core::SmartPointer<Physics2D::RigidBody> body = new Physics2D::RigidBody(
        massProperties, integratorKind, &GameObject::OnRigidBodyUpdate, &GameObject::OnRigidBodyPostCollision, this);
    // The body's pose is seeded from the object, so it starts where the object is. The update
    // callbacks later copy the body's pose back onto the object.
    body->SetPosition(position_);
    body->SetOrientation(rotationAngle_);
    physicsId_ = static_cast<std::uint32_t>(physics->AddRigidBody(body.Get()));
    return true;
}

bool GameObject::RemovePhysicalProperties()
{
    if (physicsId_ == 0)
        return false;
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
        physics->RemoveRigidBody(static_cast<std::int32_t>(physicsId_));
    physicsId_ = 0;
    return true;
}

Physics2D::RigidBody* GameObject::GetRigidBody() const
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics ? physics->GetRigidBody(static_cast<std::int32_t>(physicsId_)) : nullptr;
}

bool GameObject::SetMassProperties(const Physics2D::MassProperties& massProperties)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->SetMassProperties(static_cast<std::int32_t>(physicsId_), massProperties);
}

// Without a body this returns a default-constructed MassProperties.
Physics2D::MassProperties GameObject::GetMassProperties() const
{
    const Physics2D::RigidBody* body = GetRigidBody();
    return body ? body->GetMassProperties() : Physics2D::MassProperties();
}

bool GameObject::GetCenterOfMass(Math::Vector2D& centerOfMass) const
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->GetRigidBodyCenterOfMass(static_cast<std::int32_t>(physicsId_), centerOfMass);
}

bool GameObject::SetVelocity(const Math::Vector2D& velocity)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->SetRigidBodyVelocity(static_cast<std::int32_t>(physicsId_), velocity);
}

bool GameObject::GetVelocity(Math::Vector2D& velocity) const
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->GetRigidBodyVelocity(static_cast<std::int32_t>(physicsId_), velocity);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->SetRigidBodyAngularVelocity(static_cast<std::int32_t>(physicsId_), degreesPerSecond);
}

bool GameObject::GetAngularVelocity(float& degreesPerSecond) const
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    if (physics && physics->GetRigidBodyAngularVelocity(static_cast<std::int32_t>(physicsId_), degreesPerSecond))
        return true;
    degreesPerSecond = 0.0f;
    return false;
}

// Fails without a body. Otherwise the velocity's direction is kept and its length is set to speed.
bool GameObject::SetSpeed(float speed)
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    velocity.Normalize();
    return SetVelocity(velocity * speed);
}

// Example: velocity (3, 4) gives speed 5.
bool GameObject::GetSpeed(float& speed) const
{
    Math::Vector2D velocity;
    const bool hasBody = GetVelocity(velocity);
    speed = hasBody ? velocity.Length() : 0.0f;
    return hasBody;
}

bool GameObject::SetVelocityDirection(const Math::Vector2D& direction)
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    // Only the direction of the argument is used. Its length is replaced by the length of the
    // current velocity.
    Math::Vector2D unit = direction;
    unit.Normalize();
    return SetVelocity(unit * velocity.Length());
}

// The output doubles as the buffer for the velocity. On failure it holds whatever GetVelocity left
// in it.
bool GameObject::GetVelocityDirection(Math::Vector2D& direction) const
{
    if (!GetVelocity(direction))
        return false;
    direction.Normalize();
    return true;
}

bool GameObject::AddForce(Core::SmartPointer<Physics2D::Force> force)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    std::int32_t forceIndex = 0;
    // The index the engine writes into forceIndex is discarded here.
    return physics && physics->AddRigidBodyForce(static_cast<std::int32_t>(physicsId_), force.Get(), forceIndex);
}

bool GameObject::RemoveForce(std::int32_t forceIndex)
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->RemoveRigidBodyForce(static_cast<std::int32_t>(physicsId_), forceIndex);
}

bool GameObject::RemoveAllForces()
{
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    return physics && physics->RemoveAllRigidBodyForces(static_cast<std::int32_t>(physicsId_));
}

// An update writes the body's pose as the current pose, while a post-collision callback writes it
// as the old pose.
void GameObject::OnRigidBodyUpdate(Physics2D::RigidBody* body, void* object)
{
    TakeBodyPose(body, static_cast<GameObject*>(object), false);
}

void GameObject::OnRigidBodyPostCollision(Physics2D::RigidBody* body, void* object)
{
    TakeBodyPose(body, static_cast<GameObject*>(object), true);
}

void GameObject::TakeBodyPose(const Physics2D::RigidBody* body, GameObject* object, bool oldPose)
{
    if (!body || !object)
        return;
    // MoveTo and TurnTo also push the pose back to both engines and move mounted children, so a
    // body drags its mounted objects along.
    object->MoveTo(body->GetPosition(), oldPose);
    object->TurnTo(body->GetOrientation(), oldPose);
}

// Re-installs both callbacks on each non-null body; the user pointer handed to the body's
// constructor is not touched.
void GameObject::SetRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies)
{
    for (const auto& body : bodies) {
        if (!body)
            continue;
        body->SetUpdateCallback(&GameObject::OnRigidBodyUpdate);
        body->SetPostCollisionCallback(&GameObject::OnRigidBodyPostCollision);
    }
}

} // namespace Kelvane
