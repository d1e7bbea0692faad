#include "bench/scenes/SceneObject.h"

#include "bench/scenes/SceneWorld.h"
#include "physics/RigidBody.h"

namespace Scenes {

SceneObject::SceneObject(SceneWorld& world, const Math::Vector2D& position, float degrees)
    : world_(world)
    , position_(position)
    , rotationAngle_(degrees)
    , staticFriction_(kFriction)
{
}

void SceneObject::SetPosition(const Math::Vector2D& position)
{
    position_ = position;
    world_.GetCollision().SetObjectPosition(collisionId_, position);
    world_.GetPhysics().SetRigidBodyPosition(physicsId_, position);
}

void SceneObject::SetRotationAngle(float degrees)
{
    rotationAngle_ = degrees;
    world_.GetCollision().SetObjectOrientation(collisionId_, degrees);
    world_.GetPhysics().SetRigidBodyOrientation(physicsId_, degrees);
}

void SceneObject::SetOldPosition(const Math::Vector2D& position)
{
    position_ = position;
    world_.GetCollision().SetObjectOldPosition(collisionId_, position);
    world_.GetPhysics().SetRigidBodyPosition(physicsId_, position);
}

void SceneObject::SetOldRotationAngle(float degrees)
{
    rotationAngle_ = degrees;
    world_.GetCollision().SetObjectOldOrientation(collisionId_, degrees);
    world_.GetPhysics().SetRigidBodyOrientation(physicsId_, degrees);
}

Physics2D::RigidBody* SceneObject::GetBody() const
{
    return world_.GetPhysics().GetRigidBody(physicsId_);
}

void SceneObject::OnRigidBodyUpdate(Physics2D::RigidBody* body, void* data)
{
    auto* object = static_cast<SceneObject*>(data);
    object->SetPosition(body->GetPosition());
    object->SetRotationAngle(body->GetOrientation());
}

void SceneObject::OnRigidBodyPostCollision(Physics2D::RigidBody* body, void* data)
{
    auto* object = static_cast<SceneObject*>(data);
    object->SetOldPosition(body->GetPosition());
    object->SetOldRotationAngle(body->GetOrientation());
}

} // namespace Scenes
