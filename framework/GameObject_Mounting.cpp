/*
 * Keeps the object's pose (position, rotation angle, center and scale) in step with the collision
 * engine, the physics body, the mounted children and the scene node. MoveTo and TurnTo are the
 * paths for position and angle. They reject non-finite input, store the value, push it to both
 * engines (to the collision engine as the current or old pose), carry children along through
 * FollowMount and rebuild the node transform. Mounting forms a tree through mountParent_ and
 * mountedChildren_, and Mount refuses links that would close a cycle.
 */
#include "collision/CollisionEngine.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "math/FiniteValues.h"
#include "math/Matrix4x4.h"
#include "math/Trigonometry.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <cmath>

namespace Kelvane {

namespace {

using Math::IsFinite;

// Degrees of the direction (x, y).
float DirectionDegrees(double y, double x)
{
    // atan2 gives -180 to 180 degrees: (0, 1) gives 90, (-1, 0) gives 180, and (0, 0) gives 0.
    return static_cast<float>(std::atan2(y, x) * static_cast<double>(Math::kRadiansToDegrees));
}

} // namespace

void GameObject::SetPosition(const Math::Vector2D& position)
{
    MoveTo(position, false);
}

void GameObject::SetPositionX(float x)
{
    SetPosition({x, position_.y});
}

void GameObject::SetPositionY(float y)
{
    SetPosition({position_.x, y});
}

void GameObject::SetOldPosition(const Math::Vector2D& position)
{
    MoveTo(position, true);
}

void GameObject::MoveTo(const Math::Vector2D& position, bool oldPose)
{
    if (!IsFinite(position))
        return;
    // The displacement is taken before position_ is overwritten. Moving from (10, 5) to (12, 5)
    // gives (2, 0), and each child moves by (2, 0).
    const Math::Vector2D displacement = position - position_;
    position_ = position;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine()) {
        if (oldPose)
            collision->SetObjectOldPosition(LiveCollisionId(), position_);
        else
            collision->SetObjectPosition(LiveCollisionId(), position_);
    }
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
        physics->SetRigidBodyPosition(static_cast<std::int32_t>(physicsId_), position_);
    // Children get no angle change here, so they only translate.
    for (GameObject* child : mountedChildren_)
        child->FollowMount(position_, displacement, 0.0f);
    UpdateTransformation();
}

void GameObject::SetRotationAngle(float degrees)
{
    TurnTo(degrees, false);
}

void GameObject::SetOldRotationAngle(float degrees)
{
    TurnTo(degrees, true);
}

void GameObject::TurnTo(float degrees, bool oldPose)
{
    if (!std::isfinite(degrees))
        return;
    // The change is taken before rotationAngle_ is overwritten. Turning from 30 to 75 degrees
    // turns each child by 45 degrees about this object's position.
    const float change = degrees - rotationAngle_;
    rotationAngle_ = degrees;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine()) {
        if (oldPose)
            collision->SetObjectOldOrientation(LiveCollisionId(), rotationAngle_);
        else
            collision->SetObjectOrientation(LiveCollisionId(), rotationAngle_);
    }
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
        physics->SetRigidBodyOrientation(static_cast<std::int32_t>(physicsId_), rotationAngle_);
    for (GameObject* child : mountedChildren_)
        child->FollowMount(position_, Math::Vector2D(), change);
    UpdateTransformation();
}

// 0 degrees gives (1, 0); 90 degrees gives about (0, 1).
Math::Vector2D GameObject::GetDirection() const
{
    const double radians = static_cast<double>(rotationAngle_) * static_cast<double>(Math::kDegreesToRadians);
    const Math::SineCosine sc = Math::SinCos(static_cast<float>(radians));
    return {sc.cosine, sc.sine};
}

void GameObject::SetDirection(const Math::Vector2D& direction)
{
    SetRotationAngle(DirectionDegrees(direction.y, direction.x));
}

void GameObject::SetDirectionX(float x)
{
    // The current y component is kept. At 90 degrees the direction is about (0, 1), and
    // SetDirectionX(1) gives atan2(1, 1) = 45 degrees.
    SetRotationAngle(DirectionDegrees(GetDirection().y, x));
}

void GameObject::SetDirectionY(float y)
{
    SetRotationAngle(DirectionDegrees(y, GetDirection().x));
}

void GameObject::SetCenter(const Math::Vector2D& center)
{
    if (!IsFinite(center))
        return;
    center_ = center;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->SetObjectCenter(LiveCollisionId(), center_);
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    Physics2D::MassProperties massProperties;
    const auto body = static_cast<std::int32_t>(physicsId_);
    // The center of mass follows the center only when the engine reports mass properties for this
    // body.
    if (physics && physics->GetMassProperties(body, massProperties)) {
        massProperties.SetCenterOfMass(center_);
        physics->SetMassProperties(body, massProperties);
    }
    UpdateTransformation();
}

void GameObject::SetCenterX(float x)
{
    SetCenter({x, center_.y});
}

void GameObject::SetCenterY(float y)
{
    SetCenter({center_.x, y});
}

// Scale reaches only the node transform; neither engine is told of it.
void GameObject::SetScale(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    scaleX_ = x;
    scaleY_ = y;
    UpdateTransformation();
}

void GameObject::SetScaleX(float x)
{
    SetScale(x, scaleY_);
}

void GameObject::SetScaleY(float y)
{
    SetScale(scaleX_, y);
}

void GameObject::FollowMount(const Math::Vector2D& pivot, const Math::Vector2D& displacement, float angleChange)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    const auto body = static_cast<std::int32_t>(physicsId_);
    // The child's position is rotated about the pivot and its angle is raised by the same change,
    // so it keeps its place relative to the turning parent.
    if (angleChange != 0.0f) {
        const Math::Matrix4x4 turn = Math::Matrix4x4::Translation(pivot.x, pivot.y, 0.0f)
                                     * Math::Matrix4x4::RotationZ(angleChange)
                                     * Math::Matrix4x4::Translation(-pivot.x, -pivot.y, 0.0f);
        const Math::Vector3D turned = Math::TransformPoint3D(turn, {position_.x, position_.y, 0.0f});
        position_ = {turned.x, turned.y};
        rotationAngle_ += angleChange;
        if (collision)
            collision->SetObjectOrientation(LiveCollisionId(), rotationAngle_);
        if (physics)
            physics->SetRigidBodyOrientation(body, rotationAngle_);
    }
    // The displacement is added after the turn. Both are written as the current pose, never the
    // old one.
    position_ += displacement;
    if (collision)
        collision->SetObjectPosition(LiveCollisionId(), position_);
    if (physics)
        physics->SetRigidBodyPosition(body, position_);
    // The whole tree turns about the pivot of the object that was set.
    for (GameObject* child : mountedChildren_)
        child->FollowMount(pivot, displacement, angleChange);
    UpdateTransformation();
}

void GameObject::UpdateTransformation()
{
    // Does nothing unless nodeTransform_ is set.
    if (!nodeTransform_)
        return;
    const float cx = center_.x;
    const float cy = center_.y;
    // Applied right to left: scale, then rotate about the center, then translate. A scaled local
    // point equal to the center lands exactly on position_, and zOrder_ becomes the z offset.
    node_->SetTransformation(Math::Matrix4x4::Translation(position_.x - cx, position_.y - cy, zOrder_)
                             * Math::Matrix4x4::Translation(cx, cy, 0.0f) * Math::Matrix4x4::RotationZ(rotationAngle_)
                             * Math::Matrix4x4::Translation(-cx, -cy, 0.0f)
                             * Math::Matrix4x4::Scale(scaleX_, scaleY_, 1.0f));
}

void GameObject::Mount(GameObject* child)
{
    // Rejects null, self, a child already mounted here, and a child that is an ancestor of this
    // object, which would close a cycle.
    if (!child || child == this || child->mountParent_ == this || child->IsSupportOf(this))
        return;
    // A child mounted elsewhere is taken from its old parent first, so it is never in two child
    // lists.
    child->UnlinkFromParent();
    mountedChildren_.push_back(child);
    child->mountParent_ = this;
}

void GameObject::UnMount(GameObject* child)
{
    if (!child || child->mountParent_ != this)
        return;
    child->UnlinkFromParent();
}

GameObject* GameObject::GetMount(int index) const
{
    // Valid indexes run from 0 to GetMountsCount() - 1.
    if (index < 0 || index >= GetMountsCount())
        return nullptr;
    return mountedChildren_[static_cast<std::size_t>(index)];
}

void GameObject::UnlinkFromParent()
{
    if (!mountParent_)
        return;
    std::vector<GameObject*>& siblings = mountParent_->mountedChildren_;
    // Mount keeps each child in the list at most once, so erasing the first match removes it
    // fully.
    const auto entry = std::find(siblings.begin(), siblings.end(), this);
    if (entry != siblings.end())
        siblings.erase(entry);
    mountParent_ = nullptr;
}

// Detaches every child and detaches this object from its parent; the objects stay where they are.
void GameObject::UnlinkMounts()
{
    for (GameObject* child : mountedChildren_)
        child->mountParent_ = nullptr;
    mountedChildren_.clear();
    UnlinkFromParent();
}

// Walks up from the object's parent and returns true when this object is any ancestor of it.
bool GameObject::IsSupportOf(const GameObject* object) const
{
    for (const GameObject* support = object->mountParent_; support; support = support->mountParent_) {
        if (support == this)
            return true;
    }
    return false;
}

std::int32_t GameObject::LiveCollisionId() const
{
    // Once released_ is set, every collision-engine call made through this function uses id 0.
    return released_ ? 0 : static_cast<std::int32_t>(collisionId_);
}

} // namespace Kelvane
