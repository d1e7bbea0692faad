/*
 * Builds and steps a scene's world. Each moving object is a collision object and a rigid body that
 * share one SceneObject as user data and callback data, so each engine's records lead back to the
 * other engine's side. Step runs the physics update, the collision update and then the
 * post-collision update. The contact callback walks every body, reads its collision object's
 * results and turns each intersection point into a physics contact, against the other object's
 * body or against body 0 for static geometry. AppendState and Hash reduce all bodies' states to
 * one number, so two runs can be compared.
 */
#include "bench/scenes/SceneWorld.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "collision/EngineSettings.h"
#include "collision/StaticCollisionLineSegment.h"
#include "physics/GravityForce.h"
#include "physics/JointNail.h"
#include "physics/PhysicsConstants.h"
#include "tests/support/ProcessWideValues.h"

#include <bit>
#include <memory>

namespace Scenes {

namespace {

// Down, at the object's mass times kGravity.
const Math::Vector2D kDown{0.0f, -1.0f};

// An actor of one animation with one empty frame; fill adds the shapes.
template <typename Fill>
Collision2D::CollisionActor* MakeActor(const Collision2D::KelRect& rectangle, Fill fill)
{
    // The bounding rectangle goes on before fill adds shapes. Frame, animation and actor are each
    // created with new and added to the level above; only the actor is returned.
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(rectangle, true);
    fill(*frame);
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

} // namespace

Collision2D::CollisionActor* MakeBoxActor(float halfWidth, float halfHeight)
{
    const float w = halfWidth;
    const float h = halfHeight;
    // With KelRect's order of top, left, right, bottom, this is the box's exact extent; the car
    // body gives top 13, left -70.5, right 70.5, bottom -13.
    return MakeActor(Collision2D::KelRect(h, -w, w, -h), [w, h](Collision2D::CollisionFrame& frame) {
        // Clockwise with y up, so every left normal points outward.
        frame.AddLineSegment({-w, h}, {w, h}, 1, true);
        frame.AddLineSegment({w, h}, {w, -h}, 2, true);
        frame.AddLineSegment({w, -h}, {-w, -h}, 3, true);
        frame.AddLineSegment({-w, -h}, {-w, h}, 4, true);
    });
}

Collision2D::CollisionActor* MakeCircleActor(float radius)
{
    const float r = radius;
    return MakeActor(Collision2D::KelRect(r, -r, r, -r),
                     [r](Collision2D::CollisionFrame& frame) { frame.AddCircle({0.0f, 0.0f}, r, 1, true); });
}

SceneWorld::SceneWorld()
{
    KelTest::ProcessWideValues::Reset();
    layer_ = collision_.AddLayer();
    physics_ = new Physics2D::PhysicsEngine();
    // The engine keeps a pointer to this world for its contact callback, so the world must stay at
    // one address; the scenes hold it through a unique_ptr.
    physics_->SetContactListUpdate(&SceneWorld::GenerateContacts);
    physics_->SetContactListUpdateData(this);
    // SetScale is static, so the scale is set for the engine class as a whole, not for this engine
    // alone.
    Physics2D::PhysicsEngine::SetScale(kScale);
    physics_->SetAccuracy(kAccuracy);
}

SceneWorld::~SceneWorld()
{
    // Bodies first, then the collision objects, which point into the actors.
    physics_ = nullptr;
    // The collision objects go before the actors they point into.
    collision_.Reset();
    for (Collision2D::CollisionActor* actor : actors_)
        Collision2D::DeleteCollisionActor(actor);
}

void SceneWorld::SetPartition(const Collision2D::KelRect& area, std::int32_t cellSize)
{
    // The grid's origin is the area's bottom-left corner; width and height are truncated to whole
    // pixels.
    collision_.SetLayerPartition(layer_, {area.left, area.bottom}, static_cast<std::int32_t>(area.right - area.left),
                                 static_cast<std::int32_t>(area.top - area.bottom), cellSize);
}

void SceneWorld::AddStaticSegment(const Math::Vector2D& a, const Math::Vector2D& b)
{
    auto* segment = new Collision2D::StaticCollisionLineSegment();
    segment->SetGeometry(std::make_unique<Math::LineSegment2D>(a, b));
    // In the static group, so only objects that list kStaticZ in collidesWith meet it.
    segment->SetZCollision(kStaticZ);
    collision_.AddObject(segment, layer_, {});
}

Collision2D::CollisionActor* SceneWorld::AddBoxActor(float halfWidth, float halfHeight)
{
    actors_.push_back(MakeBoxActor(halfWidth, halfHeight));
    return actors_.back();
}

Collision2D::CollisionActor* SceneWorld::AddCircleActor(float radius)
{
    actors_.push_back(MakeCircleActor(radius));
    return actors_.back();
}

SceneObject& SceneWorld::AddObject(const ObjectDescription& description)
{
    // emplace_back on a deque never moves existing elements, so the pointers the engines and
    // scenes hold to earlier objects stay valid.
    SceneObject& object = objects_.emplace_back(description.position, description.degrees);

    auto* dynamic = new Collision2D::DynamicObject();
    dynamic->AddCollisionData(description.actor, 0, 0);
    dynamic->SetCollisionType(1);
    dynamic->SetZCollision(description.z);
    for (const std::uint8_t z : description.collidesWith)
        dynamic->SetCanCollid(z, 1);
    dynamic->SetUpdateOnIdle(true);
    dynamic->SetCollisionThickness(kCollisionThickness);
    dynamic->SetOrientation(description.degrees);
    // GenerateContacts reads this back as the other side's user data to find that object's body.
    dynamic->SetUserData(&object);
    const std::int32_t collisionId = collision_.AddObject(dynamic, layer_, description.position);
    // The pointer is read back through the id the engine returns, and both are kept on the object.
    object.SetCollisionObject(collision_.GetDynamicObject(collisionId), collisionId);

    // The SceneObject is the callback data, so the body's pose updates flow back into the object
    // and on to the collision object.
    auto* body = new Physics2D::RigidBody(Physics2D::MassProperties(description.mass, description.inertia, {}),
                                          description.integratorKind, &SceneObject::OnRigidBodyUpdate,
                                          &SceneObject::OnRigidBodyPostCollision, &object);
    body->SetPosition(description.position);
    body->SetOrientation(description.degrees);
    const std::int32_t physicsId = physics_->AddRigidBody(body);
    object.SetBody(physics_->GetRigidBody(physicsId), physicsId);
    std::int32_t forceIndex = 0;
    physics_->AddRigidBodyForce(object.GetPhysicsId(), new Physics2D::GravityForce(kDown, kGravity), forceIndex);

    // The first sweep starts where the object stands.
    dynamic->SynchronizePose();
    return object;
}

void SceneWorld::AddNail(const SceneObject& first, const SceneObject& second, const Math::Vector2D& point,
                         float errorReduction)
{
    physics_->AddJoint(first.GetPhysicsId(), second.GetPhysicsId(), new Physics2D::JointNail(point, errorReduction));
}

void SceneWorld::Step()
{
    // Reset each frame, so the count covers only this frame's contacts.
    frameContactCount_ = 0;
    physics_->Update(kFrameTime);
    collision_.Update(kFrameTime);
    physics_->PostCollisionUpdate(kFrameTime);
}

void SceneWorld::GenerateContacts(Physics2D::PhysicsEngine* engine, void* data)
{
    SceneWorld& world = *static_cast<SceneWorld*>(data);
    for (const auto& body : engine->GetRigidBodies()) {
        // Empty slots in the body list are skipped.
        if (!body)
            continue;
        const auto* object = static_cast<const SceneObject*>(body->GetData());
        // A body with no scene object, or one with no collision object, adds no contacts.
        if (!object || !object->GetCollisionObject())
            continue;
        const Collision2D::CollisionResults& results = object->GetCollisionObject()->GetCollisionResults();

        // Records against other moving objects: each segment and circle record of a pair adds
        // contacts against that object's body. With no user data on the other side, the contact
        // falls back to body 0 and a zero reference point.
        for (std::int32_t g = 0; g < results.geometries.count; ++g) {
            const Collision2D::DGEO_C& pair = results.geometries[g];
            const auto* other = static_cast<const SceneObject*>(pair.otherUserData);
            // The other body's reference point is where the other object saw
            // this pair.
            const Math::Vector2D otherPoint = other ? pair.otherContactPosition : Math::Vector2D();
            for (std::int32_t i = 0; i < pair.currentLineSegmentsNumber; ++i)
                world.AddContacts(*object, other, pair.contactPosition, otherPoint, pair.lineSegments[i]);
            for (std::int32_t i = 0; i < pair.currentCirclesNumber; ++i)
                world.AddContacts(*object, other, pair.contactPosition, otherPoint, pair.circles[i]);
        }

        // Records against static geometry use no other object, so they go against body 0 with the
        // object's own static friction.
        for (std::int32_t i = 0; i < results.lineSegments.count; ++i) {
            const Collision2D::LNS_C& record = results.lineSegments[i];
            world.AddContacts(*object, nullptr, record.contactPosition, {}, record);
        }
        for (std::int32_t i = 0; i < results.circles.count; ++i) {
            const Collision2D::CIR_C& record = results.circles[i];
            world.AddContacts(*object, nullptr, record.contactPosition, {}, record);
        }
    }
}

void SceneWorld::AddContacts(const SceneObject& object, const SceneObject* other, const Math::Vector2D& ownPoint,
                             const Math::Vector2D& otherPoint, const Collision2D::ContactRecord& record)
{
    // The scenes' pair rule: default coefficients, and the object's own
    // friction against static geometry.
    const float friction = other ? kFriction : object.GetStaticFriction();
    // One contact per intersected point, all sharing the record's penetration; a record with no
    // points adds nothing. The last argument tells the contact whether a second moving body is
    // involved.
    for (std::int32_t k = 0; k < record.numberOfIntersectedPoints; ++k) {
        auto* contact = new Physics2D::Contact(record.contactPoint[k], record.normal[k], ownPoint, otherPoint,
                                               record.penetrationDistance, kRestitution, friction, other != nullptr);
        // Physics id 0 stands for the static side.
        physics_->AddContact(object.GetPhysicsId(), other ? other->GetPhysicsId() : 0, contact);
        ++frameContactCount_;
    }
}

void SceneWorld::AppendState(std::vector<std::uint32_t>& state) const
{
    // Six words per body, matching kStateWordsPerBody. Empty slots are skipped, so a body's place
    // in the state follows the filled slots, not its id. bit_cast keeps the exact bits, so values
    // that compare equal, such as 0 and -0, still hash differently.
    for (const auto& body : physics_->GetRigidBodies()) {
        if (!body)
            continue;
        for (const float value : {body->GetPosition().x, body->GetPosition().y, body->GetOrientation(),
                                  body->GetVelocity().x, body->GetVelocity().y, body->GetAngularVelocityInRadians()})
            state.push_back(std::bit_cast<std::uint32_t>(value));
    }
}

std::uint64_t SceneWorld::Hash(const std::vector<std::uint32_t>& state)
{
    // 64-bit FNV-1a over the words' bytes, lowest byte first.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint32_t word : state) {
        // Bytes are taken by shifting, lowest first, so the hash is the same on any byte order;
        // the word 1 feeds the bytes 1, 0, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

} // namespace Scenes
