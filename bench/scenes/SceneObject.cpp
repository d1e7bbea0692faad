/*
 * Holds an object's pose and pushes each change to its collision object and its rigid body,
 * skipping either one that is null. The new-pose setters move the collision object's current pose;
 * the old-pose setters move the pose its next sweep starts from. Both kinds write the same single
 * pose to the body. The two static callbacks cast their data back to the SceneObject and feed the
 * body's pose through these setters.
 */
#include "bench/scenes/SceneObject.h"

#include "bench/scenes/SceneWorld.h"
#include "collision/DynamicObject.h"
#include "physics/RigidBody.h"

namespace Scenes {

SceneObject::SceneObject(const Math::Vector2D& position, float degrees)
    : position_(position)
    , rotationAngle_(degrees)
    , staticFriction_(kFriction)
{
}

void SceneObject::SetCollisionObject(Collision2D::DynamicObject* object, std::int32_t id)
{
    collisionObject_ = object;
    collisionId_ = id;
}

void SceneObject::SetBody(Physics2D::RigidBody* body, std::int32_t id)
{
    body_ = body;
    physicsId_ = id;
}

void SceneObject::SetPosition(const Math::Vector2D& position)
{
    position_ = position;
    if (collisionObject_)
        collisionObject_->SetPosition(position);
    if (body_)
        body_->SetPosition(position);
}

void SceneObject::SetRotationAngle(float degrees)
{
    rotationAngle_ = degrees;
    if (collisionObject_)
        collisionObject_->SetOrientation(degrees);
    if (body_)
        body_->SetOrientation(degrees);
}

void SceneObject::SetOldPosition(const Math::Vector2D& position)
{
    position_ = position;
    if (collisionObject_)
        collisionObject_->SetOldPosition(position);
    // The body keeps a single pose, so the old-pose setters write it exactly as the new-pose ones
    // do.
    if (body_)
        body_->SetPosition(position);
}

void SceneObject::SetOldRotationAngle(float degrees)
{
    rotationAngle_ = degrees;
    if (collisionObject_)
        collisionObject_->SetOldOrientation(degrees);
    if (body_)
        body_->SetOrientation(degrees);
}

void SceneObject::OnRigidBodyUpdate(Physics2D::RigidBody* body, void* data)
{
    // data is the SceneObject the world handed to the body when it created it.
    auto* object = static_cast<SceneObject*>(data);
    object->SetPosition(body->GetPosition());
    object->SetRotationAngle(body->GetOrientation());
}

void SceneObject::OnRigidBodyPostCollision(Physics2D::RigidBody* body, void* data)
{
    auto* object = static_cast<SceneObject*>(data);
    // The pose after the post-collision correction becomes the point the next sweep starts from.
    object->SetOldPosition(body->GetPosition());
    object->SetOldRotationAngle(body->GetOrientation());
}

} // namespace Scenes
