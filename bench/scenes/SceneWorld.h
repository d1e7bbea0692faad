#pragma once

#include "bench/scenes/SceneObject.h"
#include "collision/CollisionEngine.h"
#include "collision/KelRect.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "physics/PhysicsEngine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Collision2D {
class CollisionActor;
class ContactRecord;
}

namespace Scenes {

// A new actor of one frame: a box of outward segments about the origin (user
// ids 1 to 4, top, right, bottom, left). The caller owns it.
Collision2D::CollisionActor* MakeBoxActor(float halfWidth, float halfHeight);
// A new actor of one frame: a circle about the origin. The caller owns it.
Collision2D::CollisionActor* MakeCircleActor(float radius);

// The settings every scene shares with the game.
// Fixed frame time: the game at 60 frames per second.
inline constexpr float kFrameTime = 1.0f / 60.0f;
// Velocity and force scale of the physics engine: 50 px stand for 1 m.
inline constexpr float kScale = 50.0f;
// Solver sweeps per solve.
inline constexpr std::uint32_t kAccuracy = 150;
// Gravity on every body, in m/s^2 before the scale.
inline constexpr float kGravity = 9.8f;
// Contact coefficients when no pair rule changes them.
inline constexpr float kRestitution = 0.3f;
inline constexpr float kFriction = 0.5f;
// Overlap a moving object may start a sub-step with and still be stopped.
inline constexpr float kCollisionThickness = 4.0f;
// Collision group of the static geometry.
inline constexpr std::uint8_t kStaticZ = 0;

// Values AppendState records per body.
inline constexpr std::size_t kStateWordsPerBody = 6;

// A moving game object of a scene: a collision actor of one frame, its
// collision group and the groups it collides with, and its body.
struct ObjectDescription
{
    Math::Vector2D position;
    float degrees = 0.0f;
    // Owned by the world (AddBoxActor, AddCircleActor).
    Collision2D::CollisionActor* actor = nullptr;
    std::uint8_t z = 0;
    std::vector<std::uint8_t> collidesWith;
    float mass = 0.0f;
    float inertia = 0.0f;
    std::int32_t integratorKind = 0;
};

// One collision engine with one layer and one physics engine, stepped frame by
// frame as the game steps them: physics update, collision update, then the
// post-collision update, which turns the collision results into contacts the
// way the game does. The world owns its objects, actors and engines.
class SceneWorld
{
public:
    SceneWorld();
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;
    ~SceneWorld();

    // The layer's grid over the area; set it before adding static geometry.
    void SetPartition(const Collision2D::KelRect& area, std::int32_t cellSize);
    // One-sided: collides on the left of a to b.
    void AddStaticSegment(const Math::Vector2D& a, const Math::Vector2D& b);

    // Actors of one frame: a box of outward segments, a circle; both about the
    // origin.
    Collision2D::CollisionActor* AddBoxActor(float halfWidth, float halfHeight);
    Collision2D::CollisionActor* AddCircleActor(float radius);

    // A moving object with geometric tests, tested even while it rests, with
    // its body falling under gravity.
    SceneObject& AddObject(const ObjectDescription& description);
    // Pins two objects' bodies together at a world point.
    void AddNail(const SceneObject& first, const SceneObject& second, const Math::Vector2D& point,
                 float errorReduction);

    // One frame of kFrameTime.
    void Step();

    // Contacts the collision results gave in the last frame.
    std::int32_t GetFrameContactCount() const { return frameContactCount_; }

    Physics2D::PhysicsEngine& GetPhysics() { return *physics_; }
    Collision2D::CollisionEngine& GetCollision() { return collision_; }
    const std::deque<SceneObject>& GetObjects() const { return objects_; }

    // Position, orientation, velocity and angular velocity of every body in
    // index order, as raw bits.
    void AppendState(std::vector<std::uint32_t>& state) const;
    static std::uint64_t Hash(const std::vector<std::uint32_t>& state);

private:
    // The physics engine's contact callback.
    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data);
    // The record's points as contacts of the object's body against the other
    // object's (the static body without one), with the two reference points.
    void AddContacts(const SceneObject& object, const SceneObject* other, const Math::Vector2D& ownPoint,
                     const Math::Vector2D& otherPoint, const Collision2D::ContactRecord& record);

    // Together in memory and never moved: the engines hold pointers to them
    // and the frame's passes over the bodies read them in order.
    std::deque<SceneObject> objects_;
    std::vector<Collision2D::CollisionActor*> actors_;
    Collision2D::CollisionEngine collision_;
    std::int32_t layer_ = 0;
    Core::SmartPointer<Physics2D::PhysicsEngine> physics_;
    std::int32_t frameContactCount_ = 0;
};

} // namespace Scenes
