#pragma once

#include "collision/CollisionResults.h"
#include "collision/KelRect.h"
#include "collision/MainCollisionObject.h"
#include "core/Base.h"
#include "core/InlineList.h"
#include "math/Circle2D.h"
#include "math/LineSegment2D.h"
#include "math/Matrix2D.h"
#include "math/Vector2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionActor;
class CollisionFrame;
class DynamicCollisionCircle;
class DynamicCollisionLineSegment;
class SegmentChain;
class StaticCollisionCircle;
class StaticCollisionLineSegment;

// Interpolation sub-steps of a new object.
inline constexpr std::int32_t kDefaultInterpolationSteps = 10;
// Highest z collision value of a moving object; 255 is stored as 254.
inline constexpr std::uint8_t kMaximumDynamicZ = 254;
// The partner list starts with this many entries and grows by as many.
inline constexpr std::int32_t kPairStep = 5;
// Entries of the circle lists kept inside the object (balls and wheels have
// one circle), and of the sub-step poses (a slow object has one sub-step: two
// poses, two centres per circle); longer lists go to the heap.
inline constexpr std::size_t kCircleRoom = 1;
inline constexpr std::size_t kSubStepPoseRoom = 2;
inline constexpr std::size_t kSubStepCircleRoom = 2;
// Longest stored list and largest stored partner table a stream may ask for.
inline constexpr std::int32_t kMaximumStoredListLength = 65536;

// A pose of a moving object as one transform: Rot p + offset.
struct PoseTransform
{
    Math::Vector2D Apply(const Math::Vector2D& p) const { return rotation.TransformPoint(p) + offset; }

    Math::Matrix2D rotation;
    Math::Vector2D offset;
};

// The poses of one motion's sub-steps: at the start of the frame, at the end
// of each sub-step, at the end of the frame, and the reverse motion over one
// sub-step's length, with the current frame's shapes placed at them. Formed
// once for all the statics and partners an object meets in a frame, and again
// only when the frame is prepared anew or the motion they were formed from
// changes.
struct SubStepPoses
{
    // Shape k at the start of sub-step i + 1 (from 0 to steps; the last is the
    // end of the frame's last sub-step).
    const Math::LineSegment2D& Segment(std::int32_t i, std::size_t k) const
    {
        return segments[static_cast<std::size_t>(i) * segmentCount + k];
    }
    const Math::Vector2D& Centre(std::int32_t i, std::size_t k) const
    {
        return centres[static_cast<std::size_t>(i) * circleCount + k];
    }

    // The motion they belong to, and the collision thickness of the reaches.
    // They, then what a circle's sweep in a sub-step reads, come first: every
    // pair test of the object compares the one and most read the other.
    Math::Vector2D oldPosition;
    Math::Vector2D deltaPosition;
    float oldOrientation = 0.0f;
    float deltaOrientation = 0.0f;
    float thickness = 0.0f;
    std::int32_t steps = 0;
    // The shapes as the sub-step tests place them: (steps + 1) * count
    // entries, sub-step by sub-step, the first sub-step starting at the
    // old-pose entries; and at the end of the frame.
    std::size_t segmentCount = 0;
    std::size_t circleCount = 0;
    Core::InlineList<Math::Vector2D, kSubStepCircleRoom> centres;
    Core::InlineList<Math::Vector2D, kCircleRoom> frameEndCentres;
    // steps + 1 entries: the pose at 0, then at the end of sub-step i. They
    // and frameEnd carry no turn for an object of circles about its position
    // alone: they place nothing but that point.
    Core::InlineList<PoseTransform, kSubStepPoseRoom> ends;
    PoseTransform back;
    PoseTransform frameEnd;
    std::vector<Math::LineSegment2D> segments;
    std::vector<Math::LineSegment2D> frameEndSegments;
    // Where a static segment must reach to meet shape k (segments first, then
    // circles) in sub-step i: entry (i - 1) * (segmentCount + circleCount) + k,
    // each the box of the shape's start and end grown by reachGrow (a circle's
    // by its own reach); to meet any shape in sub-step i: entry i - 1 of
    // stepReaches; and to meet the object in the frame (GetStaticSegmentReach):
    // the box of them all. The lists are empty when the object has no static
    // reach. Only static sweeps use them: they are formed at the first
    // (GetStaticSubStepPoses), most objects meeting no static in a frame.
    bool reachesFormed = false;
    KelRect frameReach;
    std::vector<KelRect> shapeReaches;
    std::vector<KelRect> stepReaches;
    // How far from circle k's centre path in sub-step i a static segment may
    // lie and still meet it: entry (i - 1) * circleCount + k. The circle's
    // entry of shapeReaches is its path's box grown by it.
    Core::InlineList<float, kSubStepCircleRoom> circleReaches;
    float reachGrow = 0.0f;
};

// The collision body of a moving game object inside one layer: where it was at
// the start of the frame and where it is at the end, which frame of its actor
// it shows and how that frame is flipped, the frame's world geometry at both
// poses, the interpolation sub-steps of the motion, which z values it collides
// with, and the frame's results. The layer owns it, prepares it every frame,
// pairs it through its grid, runs the tests and commits the new pose.
//
// Positions are world units (y up), orientations degrees. A local point p is at
// Rot(orientation) p + position, except in the frame preparation, which turns
// the shapes about center.
class DynamicObject : public Core::Base, public MainCollisionObject
{
public:
    DynamicObject();
    // Copies the state and settings, starts with empty results and binds the
    // source's actor again (animation 0, frame 0) before taking its frame
    // selection.
    DynamicObject(const DynamicObject& source);
    DynamicObject& operator=(const DynamicObject&) = delete;
    ~DynamicObject() override;

    DynamicObject* Clone() const { return new DynamicObject(*this); }

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Pose and selection.
    // The pose setters change nothing when the value (a position less the
    // center) is not finite: the stream refuses it.
    void SetPosition(const Math::Vector2D& p);
    void SetOldPosition(const Math::Vector2D& p);
    void SetOrientation(float degrees);
    void SetOldOrientation(float degrees);
    // Moves the pivot without moving the object: position + center stays put.
    void SetCenter(const Math::Vector2D& c);
    // The old pose becomes the new one, so the next sweep starts where the
    // object stands. Without a current frame only the poses are copied.
    void SynchronizePose();
    // Old pose := new pose (end of every layer update).
    void CommitPose();
    // Applied by the next frame preparation.
    void SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, bool horizontal, bool vertical);
    void SetZCollision(std::uint8_t z);
    void SetCanCollid(std::int32_t z, std::int32_t flag);
    std::uint8_t GetCanCollid(std::int32_t z) const;
    void SetUpdateOnIdle(bool value) { updateOnIdle = value; }
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    void SetCollisionType(std::uint8_t value) { collisionType = value; }
    std::uint8_t GetCollisionType() const { return collisionType; }
    // NaN and infinities change nothing.
    void SetCollisionThickness(float value);
    float GetCollisionThickness() const { return collisionThickness; }
    void SetBoundingRectangleCheckingTileMap(bool value) { boundingRectangleCheckingTileMap = value; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }

    // Binds an actor: its frame (animation, frame) becomes the current one and
    // the work lists gain room for the actor's largest frame. Indices naming no
    // frame bind the actor without a current frame.
    void AddCollisionData(CollisionActor* actor, std::int32_t animation, std::int32_t frame);
    // Rebinds: empties the work lists first.
    void SetCollisionActor(CollisionActor* actor, std::int32_t animation, std::int32_t frame);
    // Start of the layer update: selects the frame and flip, clears the
    // results and the partners, works out the motion and its sub-steps, and
    // places the frame's rectangle and shapes at both poses. Without an actor
    // or with indices naming no frame the object has no current frame: it
    // takes no part in this frame and keeps its previous results.
    void PrepareFrame();

    CollisionFrame* GetCurrentFrame() const { return currentFrame; }
    CollisionResults& GetCollisionResults() { return collisionResults; }
    KelRect GetBoundingRectangle() const { return boundingRectangle; }
    KelRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    // The current frame's shapes at the new pose, in world coordinates; none
    // without a current frame.
    std::span<const Math::LineSegment2D> GetCurrentLineSegments() const;
    std::span<const Math::Circle2D> GetCurrentCircles() const;
    std::span<const Math::Vector2D> GetCurrentHotSpots() const;
    // Entry index (low 8 bits) of the current hot spots; (0, 0) past the list.
    Math::Vector2D GetCurrentHotSpot(std::int32_t index) const;
    // Records a partner to test this frame, once.
    void AddPair(std::int32_t index);
    std::int32_t GetPairCapacity() const { return pairCapacity; }

    // Interpolated transforms; none of them uses center.
    // Rot(oldOrientation + t deltaOrientation) p + oldPosition + t deltaPosition.
    Math::Vector2D GetTransformAt(const Math::Vector2D& p, float t) const;
    // The same transform of time t, built once to place many points at t.
    PoseTransform GetPoseAt(float t) const;
    // The frame's local rectangle placed at the pose of time t (0 at the old
    // pose, 1 at the new one): the rectangle test's candidate at t.
    KelRect GetBoundingRectangleAt(float t) const;
    // Rot(d deltaOrientation) p + d deltaPosition.
    Math::Vector2D ApplyMotion(const Math::Vector2D& p, float d) const;
    // Rot(-d deltaOrientation) p - d deltaPosition.
    Math::Vector2D ApplyReverseMotion(const Math::Vector2D& p, float d) const;
    // The two motions as transforms, built once to move many points by d.
    PoseTransform GetMotion(float d) const;
    PoseTransform GetReverseMotion(float d) const;
    // The poses of the current motion in interpolationSteps sub-steps (at
    // least one), as GetPoseAt and GetReverseMotion give them.
    const SubStepPoses& GetSubStepPoses() const;
    // The same with their static reaches.
    const SubStepPoses& GetStaticSubStepPoses() const;

    // Pair tests. The layer number goes into the ids of the records.
    // Rectangles moved over the sub-steps of the pair; a BRECT_C on both at
    // the first sub-step where they intersect.
    void CollideBoundingRectangles(DynamicObject& other, std::uint8_t layer);
    // Geometry of both objects, by the family the interpolation flags choose;
    // finishes one pair record on each object when they touch.
    void CollideDynamic(DynamicObject& other, std::uint8_t layer);
    // Resting geometry tests: fill the inner records of both objects' current
    // pair record; true on any contact.
    bool TestSegmentsSegments(DynamicObject& other);
    bool TestSegmentsCircles(DynamicObject& other);
    bool TestCirclesSegments(DynamicObject& other);
    bool TestCirclesCircles(DynamicObject& other);
    // A resting object against one static shape: one record of up to four
    // contacts.
    void CollideStaticLineSegment(const StaticCollisionLineSegment& segment, std::uint8_t layer);
    void CollideStaticCircle(const StaticCollisionCircle& circle, std::uint8_t layer);
    // A moving object against one static shape, over its sub-steps: one
    // record of up to four contacts at the earliest time found. The chain,
    // when given, tells which ends of the segment other segments continue.
    void CollideStaticLineSegmentInterpolated(const StaticCollisionLineSegment& segment, std::uint8_t layer,
                                              const SegmentChain* chain = nullptr);
    void CollideStaticCircleInterpolated(const StaticCollisionCircle& circle, std::uint8_t layer);
    // Where a static segment must reach for the sweep above to find a contact
    // with it: a box about the path of the object's position, grown by the
    // reach of its shapes, its collision thickness and its motion, with room
    // for its turn and for rounding. False when no box is known (a fast turn,
    // values that are not finite): every segment is swept then.
    bool GetStaticSegmentReach(KelRect& reach) const;
    // What a sweep without contact leaves behind (the sub-step lists and
    // subStepPosition at the end of the last sub-step), for a segment the
    // layer did not sweep because it lies beyond the reach.
    void LeaveContactFreeSweep();
    // The sub-step lists and subStepPosition as the sweeps of sub-step i (1 to
    // n) leave them.
    void LeaveSubStep(std::int32_t i);
    // Swept tests of sub-step i (1 to n, dt = 1 / n) when only this object
    // moved: its shapes against the other's, which stand at their old pose.
    // The contacts go to this object's current pair record, at the earliest
    // fraction s of the sub-step (shared by the four tests of the sub-step),
    // and the last one to the other's; true on any contact.
    bool TestSegmentsSegmentsOneInterpolated(DynamicObject& other, float dt, float i, float& s);
    bool TestSegmentsCirclesOneInterpolated(DynamicObject& other, float dt, float i, float& s);
    bool TestCirclesSegmentsOneInterpolated(DynamicObject& other, float dt, float i, float& s);
    bool TestCirclesCirclesOneInterpolated(DynamicObject& other, float dt, float i, float& s);
    // Swept tests of sub-step i of the pair's n sub-steps when both objects
    // moved: each object records its own contacts at its own fraction, and a
    // contact only one of them found is handed to the other. The fractions and
    // hit flags come in the order (this object, other); the hit flags are
    // only ever set.
    void TestSegmentsSegmentsInterpolated(DynamicObject& other, float dt, float i, float& sA, float& sB,
                                          std::int32_t n, bool& hitA, bool& hitB);
    // This object's segments against the other's circles.
    void TestSegmentsCirclesInterpolated(DynamicObject& other, float dt, float i, float& sS, float& sD,
                                         std::int32_t n, bool& hitS, bool& hitD);
    void TestCirclesCirclesInterpolated(DynamicObject& other, float dt, float i, float& sA, float& sB, bool& hitA,
                                        bool& hitB);

    // The fields a saved game keeps, in a fixed order. The actor, the frame
    // pointers, center, the rectangles other than boundingRectangle and the
    // work lists are not stored.
    void Write(Core::File& file) const;
    // Reads the record written by Write. The frame lists keep the stored
    // lengths and the partner table the stored capacity, without taking
    // memory for entries that are not there; the owner
    // binds the actor again. The engine-wide sub-step bound is taken from the
    // record once the whole record passed its checks.
    bool Read(Core::File& file);

    // The fields every frame's passes over the objects read and write come
    // first, in the order the passes use them, so that a pass touches two or
    // three cache lines of an object rather than one in every part of it;
    // what a frame reads only on some objects or never comes after.

    // The pose at the end of the frame and at its start (the physics writes
    // both every frame), and the local pivot of the shape transform.
    Math::Vector2D position;
    float orientation = 0.0f;
    Math::Vector2D oldPosition;
    float oldOrientation = 0.0f;
    Math::Vector2D center;
    // The frame's motion, its sub-step count and how the pair and static
    // tests take the object.
    Math::Vector2D deltaPosition;
    float deltaOrientation = 0.0f;
    std::int32_t interpolationSteps = kDefaultInterpolationSteps;
    float collisionThickness = 0.0f;
    // Slot in the layer's moving-object table (from 1).
    std::int32_t index = 0;
    std::uint8_t zCollision = 0;
    // Moved or turned this frame.
    bool interpolate = false;
    // Tested even when it does not move.
    bool updateOnIdle = false;
    // 0: rectangles only; 1: geometry.
    std::uint8_t collisionType = 0;
    // Moving objects to test this frame: pairCount of them, in a table whose
    // capacity grows by a step and is past pairCount; entries are made as
    // partners arrive.
    std::int32_t pairCount = 0;
    // Not owned.
    CollisionFrame* currentFrame = nullptr;
    // Position at the sub-step being tested.
    Math::Vector2D subStepPosition;
    // World rectangles at the old pose, at the new pose, their union (cells
    // and pairs), and the rectangle test's work rectangle.
    KelRect sweptBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    // Partition cells covered this frame.
    std::int32_t firstCellColumn = 0;
    std::int32_t lastCellColumn = 0;
    std::int32_t firstCellRow = 0;
    std::int32_t lastCellRow = 0;
    std::int32_t pairCapacity = kPairStep;
    // The first step of partners is kept in the object, where the pairing
    // and the pair tests read it.
    Core::InlineList<std::int32_t, kPairStep> pairs;

private:
    // Not part of the object's state: a copy forms its own. Beside the fields
    // above, as the pair tests read them together.
    mutable SubStepPoses subStepPoses_;

public:
    // The current frame's shapes in the chosen flip variant, local
    // coordinates; only the first frame-count entries are current. And the
    // world shapes at the old pose, at the new pose and at the end of the
    // sub-step under test; as long as the bound actor's largest frame. In
    // the order the pair tests read them.
    std::vector<const Math::LineSegment2D*> frameLineSegments;
    std::vector<Math::LineSegment2D> oldLineSegments;
    Core::InlineList<const Math::Circle2D*, kCircleRoom> frameCircles;
    Core::InlineList<Math::Circle2D, kCircleRoom> oldCircles;
    Core::InlineList<Math::Circle2D, kCircleRoom> subStepCircles;
    Core::InlineList<Math::Circle2D, kCircleRoom> currentCircles;
    std::vector<const Math::Vector2D*> frameHotSpots;
    std::vector<Math::Vector2D> oldHotSpots;
    std::vector<Math::LineSegment2D> currentLineSegments;
    std::vector<Math::LineSegment2D> subStepLineSegments;
    std::vector<Math::Vector2D> currentHotSpots;
    std::vector<Math::Vector2D> subStepHotSpots;
    KelRect oldBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    KelRect currentBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    KelRect subStepBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    // Not owned.
    CollisionActor* collisionActor = nullptr;
    std::int32_t animationIndex = 0;
    std::int32_t frameIndex = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;
    // Tile maps test the rectangle (true) or the hot spots (false).
    bool boundingRectangleCheckingTileMap = true;
    // The current frame's rectangle in the chosen flip variant, local.
    KelRect boundingRectangle;
    CollisionResults collisionResults;
    // Entry z is nonzero when this object collides with objects of z value z.
    std::array<std::uint8_t, 256> canCollid{};
    // Carried by the stream only.
    Math::Vector2D reservedPosition;
    float reservedOrientation = 0.0f;
    // The motion of one sub-step.
    Math::Vector2D stepDeltaPosition;
    float stepDeltaOrientation = 0.0f;
    // The lists only ever grow; a stream gives their lengths without entries,
    // so those lengths are kept here and written as the least length, and the
    // entries are made when a frame sets them.
    std::array<std::int32_t, 3> storedFrameListLengths{};

private:
    // The families of the geometry test; each runs its tests and, on a hit,
    // leaves both objects' contact poses in their current pair records.
    bool CollideBothInterpolated(DynamicObject& other);
    bool CollideOneInterpolated(DynamicObject& other);
    bool CollideResting(DynamicObject& other);
    // Names each other in both current pair records and moves both on.
    void FinishPairRecords(DynamicObject& other, std::uint8_t layer);
    // The static reach of every shape in every sub-step of the poses.
    void FormSubStepReaches(SubStepPoses& poses) const;
    // Work lists at least as long as the current frame's lists.
    void ReserveWorkShapes();
    void ClearWorkShapes();
};

} // namespace Collision2D
