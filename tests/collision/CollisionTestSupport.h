#pragma once

#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionLayer.h"
#include "collision/DynamicObject.h"
#include "collision/EngineSettings.h"
#include "collision/KelRect.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "core/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace KelTest {

// Restores the engine-wide collision values (sub-step bound and serial
// counters) after each test, so tests may change them freely.
class CollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedMaximum_ = Collision2D::MaximumInterpolationValue;
        savedLayer_ = Collision2D::layerSerialCounter;
        savedCircle_ = Collision2D::staticCircleSerialCounter;
        savedSegment_ = Collision2D::staticLineSegmentSerialCounter;
        savedTileMap_ = Collision2D::tileMapSerialCounter;
    }

    void TearDown() override
    {
        Collision2D::MaximumInterpolationValue = savedMaximum_;
        Collision2D::layerSerialCounter = savedLayer_;
        Collision2D::staticCircleSerialCounter = savedCircle_;
        Collision2D::staticLineSegmentSerialCounter = savedSegment_;
        Collision2D::tileMapSerialCounter = savedTileMap_;
    }

private:
    std::int32_t savedMaximum_ = 0;
    std::uint8_t savedLayer_ = 0;
    std::int32_t savedCircle_ = 0;
    std::int32_t savedSegment_ = 0;
    std::int32_t savedTileMap_ = 0;
};

// Owns an actor tree as the game's collision assets do: frames, animations,
// then the actor are deleted with it.
class ActorTree
{
public:
    ActorTree()
        : actor_(new Collision2D::CollisionActor())
    {
    }
    ~ActorTree() { Collision2D::DeleteCollisionActor(actor_); }
    ActorTree(const ActorTree&) = delete;
    ActorTree& operator=(const ActorTree&) = delete;

    Collision2D::CollisionActor* Get() const { return actor_; }

    // Appends a new animation and returns its index.
    int AddAnimation()
    {
        actor_->AddCollisionAnimation(new Collision2D::CollisionAnimation());
        return actor_->GetAnimationCount() - 1;
    }

    // Appends a new empty frame to an animation.
    Collision2D::CollisionFrame& AddFrame(int animation)
    {
        auto* frame = new Collision2D::CollisionFrame();
        actor_->GetAnimation(animation)->AddCollisionFrame(frame);
        return *frame;
    }

    Collision2D::CollisionFrame& Frame(int animation, int frame) const { return *actor_->GetFrame(animation, frame); }

private:
    Collision2D::CollisionActor* actor_;
};

// A frame holding a box of half sizes (w, h) about the origin, built from four
// segments whose left normals point outward (clockwise with y up): top, right,
// bottom, left, with user ids firstId to firstId + 3.
inline void AddBox(Collision2D::CollisionFrame& frame, float w, float h, std::int32_t firstId = 1)
{
    frame.SetBoundingRectangle(Collision2D::KelRect(h, -w, w, -h), true);
    frame.AddLineSegment({-w, h}, {w, h}, firstId, true);
    frame.AddLineSegment({w, h}, {w, -h}, firstId + 1, true);
    frame.AddLineSegment({w, -h}, {-w, -h}, firstId + 2, true);
    frame.AddLineSegment({-w, -h}, {-w, h}, firstId + 3, true);
}

// An actor of one animation with one frame: a box of outward segments.
inline std::unique_ptr<ActorTree> MakeBoxActor(float w, float h, std::int32_t firstId = 1)
{
    auto tree = std::make_unique<ActorTree>();
    AddBox(tree->AddFrame(tree->AddAnimation()), w, h, firstId);
    return tree;
}

// An actor of one animation with one frame: a circle about the origin, and
// its bounding square.
inline std::unique_ptr<ActorTree> MakeCircleActor(float radius, std::int32_t userId = 1)
{
    auto tree = std::make_unique<ActorTree>();
    Collision2D::CollisionFrame& frame = tree->AddFrame(tree->AddAnimation());
    frame.SetBoundingRectangle(Collision2D::KelRect(radius, -radius, radius, -radius), true);
    frame.AddCircle({0.0f, 0.0f}, radius, userId, true);
    return tree;
}

// A moving object bound to frame (0, 0) of an actor, colliding with z 0,
// tested by its geometry unless told otherwise.
inline std::unique_ptr<Collision2D::DynamicObject> MakeObject(Collision2D::CollisionActor* actor,
                                                              std::uint8_t collisionType = 1)
{
    auto object = std::make_unique<Collision2D::DynamicObject>();
    object->AddCollisionData(actor, 0, 0);
    object->SetCollisionType(collisionType);
    object->SetCanCollid(0, 1);
    return object;
}

// Poses an object for the next frame: old pose, then new pose.
// Writes the fields as the setters would, so that a test can also give the
// values (NaN, infinities) that the setters refuse.
inline void Pose(Collision2D::DynamicObject& object, Math::Vector2D from, Math::Vector2D to, float fromDegrees = 0.0f,
                 float toDegrees = 0.0f)
{
    object.oldPosition = from - object.center;
    object.position = to - object.center;
    object.oldOrientation = fromDegrees;
    object.orientation = toDegrees;
}

// Stores a moving object in a layer; its id.
inline std::int32_t AddToLayer(Collision2D::CollisionLayer& layer, std::unique_ptr<Collision2D::DynamicObject> object,
                               Math::Vector2D at = {})
{
    return layer.AddObject(object.release(), at);
}

inline std::int32_t AddStaticSegment(Collision2D::CollisionLayer& layer, Math::Vector2D a, Math::Vector2D b,
                                     std::uint32_t userId = 0, std::uint8_t z = 0)
{
    auto segment = std::make_unique<Collision2D::StaticCollisionLineSegment>();
    segment->SetGeometry(std::make_unique<Math::LineSegment2D>(a, b));
    segment->SetUserId(userId);
    segment->SetZCollision(z);
    return layer.AddObject(segment.release(), {});
}

inline std::int32_t AddStaticCircle(Collision2D::CollisionLayer& layer, Math::Vector2D center, float radius,
                                    std::uint32_t userId = 0, std::uint8_t z = 0)
{
    auto circle = std::make_unique<Collision2D::StaticCollisionCircle>();
    circle->SetGeometry(std::make_unique<Math::Circle2D>(center, radius));
    circle->SetUserId(userId);
    circle->SetZCollision(z);
    return layer.AddObject(circle.release(), {});
}

// The bytes a writer produced.
template <typename Writer>
std::vector<std::uint8_t> BytesOf(Writer write)
{
    Core::MemoryFile file;
    write(file);
    const auto& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

inline void ExpectRect(const Collision2D::KelRect& r, float top, float left, float right, float bottom,
                       float tolerance = 0.0f)
{
    EXPECT_NEAR(r.top, top, tolerance);
    EXPECT_NEAR(r.left, left, tolerance);
    EXPECT_NEAR(r.right, right, tolerance);
    EXPECT_NEAR(r.bottom, bottom, tolerance);
}

} // namespace KelTest
