#pragma once

#include "math/Vector2D.h"

#include <cstdint>

namespace Collision2D {
class DynamicObject;
}

namespace Physics2D {
class RigidBody;
}

namespace Scenes {

// What a game object is to the collision and physics engines: a pose kept in
// step with its moving collision object and its rigid body. The pose setters
// push every pose they are given to both, so a body reporting its pose
// through the callbacks moves the collision object and gets the same pose
// written back, as the game's objects do. The world never removes either of
// them, so the object reaches them by pointer rather than by their ids.
class SceneObject
{
public:
    SceneObject(const Math::Vector2D& position, float degrees);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // The new pose, which the next collision update sweeps to.
    void SetPosition(const Math::Vector2D& position);
    void SetRotationAngle(float degrees);
    // The pose the next collision update sweeps from.
    void SetOldPosition(const Math::Vector2D& position);
    void SetOldRotationAngle(float degrees);

    const Math::Vector2D& GetPosition() const { return position_; }
    float GetRotationAngle() const { return rotationAngle_; }

    // Set once each, by the world, from what its engines gave for the ids;
    // null when an engine took no object.
    void SetCollisionObject(Collision2D::DynamicObject* object, std::int32_t id);
    Collision2D::DynamicObject* GetCollisionObject() const { return collisionObject_; }
    std::int32_t GetCollisionId() const { return collisionId_; }
    void SetBody(Physics2D::RigidBody* body, std::int32_t id);
    Physics2D::RigidBody* GetBody() const { return body_; }
    std::int32_t GetPhysicsId() const { return physicsId_; }

    // Friction of this object's contacts with static geometry.
    float GetStaticFriction() const { return staticFriction_; }
    void SetStaticFriction(float friction) { staticFriction_ = friction; }

    // The body's callbacks: the new pose after each integration, the old pose
    // after the post-collision correction.
    static void OnRigidBodyUpdate(Physics2D::RigidBody* body, void* data);
    static void OnRigidBodyPostCollision(Physics2D::RigidBody* body, void* data);

private:
    Collision2D::DynamicObject* collisionObject_ = nullptr;
    Physics2D::RigidBody* body_ = nullptr;
    Math::Vector2D position_;
    float rotationAngle_ = 0.0f;
    std::int32_t collisionId_ = 0;
    std::int32_t physicsId_ = 0;
    float staticFriction_;
};

} // namespace Scenes
