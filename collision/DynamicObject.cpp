/*
 * Runs a moving collision object through a frame. It keeps the pose at the frame's start (old) and
 * end (current), places the current collision frame's segments, circles and hot spots in the world
 * at both poses, splits the motion into sub-steps, and records the partners it pairs with.
 * PrepareFrame must run each frame before the shape getters, the sub-step poses or pairing are
 * used. It selects the frame and flip, works out the deltas and step count, updates the boxes and
 * fills the old/current work lists. The work lists are sized from the actor's largest frames and
 * topped up when a frame gains shapes, so only their first entries, as many as the current frame
 * has, are valid. GetSubStepPoses caches its results in subStepPoses_ and recomputes them only
 * when the motion's bits change.
 */
#include "collision/DynamicObject.h"

#include "collision/ClampedTruncation.h"
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/EngineSettings.h"
#include "collision/FiniteValues.h"
#include "collision/FlipVariants.h"
#include "collision/SweptSubStep.h"
#include "core/File.h"
#include "math/Matrix2D.h"
#include "math/Trigonometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Collision2D {

namespace {

// A shape's geometry in one variant; a variant never set reads as the default
// geometry rather than as nothing.
template <typename Shape>
const auto& VariantOf(const Shape& shape, Flip flip)
{
    using Geometry = std::remove_cv_t<std::remove_pointer_t<decltype(shape.variants.Get(flip))>>;
    // A function-local static, so the reference returned for an unset variant stays valid after
    // the call.
    static const Geometry kMissing{};
    const Geometry* variant = shape.variants.Get(flip);
    return variant ? *variant : kMissing;
}

// The current entries of a work list: as many as the current frame has
// shapes of that kind, within the list.
template <typename Shape, typename WorkList>
std::span<const typename WorkList::value_type>
CurrentShapes(const CollisionFrame* frame, std::vector<std::unique_ptr<Shape>> CollisionFrame::*shapes,
              const WorkList& work)
{
    // A null frame gives an empty span. The min covers a work list shorter than the frame: with 3
    // frame circles and 5 work entries (sized from a larger frame) the span holds 3.
    const std::size_t count = frame ? std::min((frame->*shapes).size(), work.size()) : 0;
    return {work.data(), count};
}

// Appends copies of the unflipped shapes first to last - 1 to each of the
// three work lists of their kind.
template <typename Shape, typename WorkList>
void AppendWorkShapes(const std::vector<std::unique_ptr<Shape>>& shapes, std::size_t first, std::size_t last,
                      WorkList& old, WorkList& current, WorkList& subStep)
{
    // first == last appends nothing; ReserveWorkShapes passes the list's current size as first, so
    // only missing entries are added.
    for (std::size_t i = first; i < last; ++i) {
        // The NoFlip copies only give the entries a value; PlaceShapes overwrites the old and
        // current entries each frame.
        const auto& shape = VariantOf(*shapes[i], Flip::NoFlip);
        old.push_back(shape);
        current.push_back(shape);
        subStep.push_back(shape);
    }
}

// The first frame of the actor with the most shapes of one kind; null when no
// frame has any.
template <typename ShapeList>
const CollisionFrame* FrameWithMost(const CollisionActor& actor, ShapeList CollisionFrame::*list)
{
    const CollisionFrame* most = nullptr;
    std::size_t mostCount = 0;
    for (const CollisionAnimation* animation : actor.animations) {
        if (!animation)
            continue;
        for (const CollisionFrame* frame : animation->frames) {
            // The strict > keeps the earliest frame on a tie and never picks a frame with no
            // shapes of the kind, so an actor whose frames all lack that kind gives null.
            if (frame && (frame->*list).size() > mostCount) {
                most = frame;
                mostCount = (frame->*list).size();
            }
        }
    }
    return most;
}

// Sub-steps of a motion: one per unit of travel or degree of turn, rounded,
// from 1 to the engine's bound. Compared in float, so a NaN or huge motion
// after a physics blow-up takes the bound instead of an undefined conversion.
std::int32_t StepCount(const Math::Vector2D& deltaPosition, float deltaOrientation)
{
    // Adding 0.5 before truncation rounds to nearest. Travel 3.4 and a turn of 10 degrees give 3.9
    // and 10.5, so 10 steps; no motion gives 0.5, which truncates to 0 and is clamped up to 1.
    const float moveSteps = deltaPosition.Length() + 0.5f;
    const float turnSteps = std::fabs(deltaOrientation) + 0.5f;
    if (std::isnan(moveSteps) || std::isnan(turnSteps))
        return MaximumInterpolationValue;
    return TruncateClamped(std::max(moveSteps, turnSteps), 1, MaximumInterpolationValue);
}

// Point p of the frame turned about center by the rotation of the
// orientation, then moved by the position.
Math::Matrix2D ShapeTransform(const Math::Vector2D& position, const Math::Vector2D& center,
                              const Math::Matrix2D& rotation)
{
    // Applied right to left: the point is moved so center is the origin, rotated, then moved to
    // position + center. With center (2, 0), position (10, 0) and no turn, the local point (2, 0)
    // lands on (12, 0).
    return Math::Matrix2D::Translation(position + center) * rotation * Math::Matrix2D::Translation(-center);
}

// Points a frame list at the frame's shapes in one variant; the list grows to
// the frame's count but never shrinks.
template <typename Shape, typename FrameList>
void PointAtVariants(const std::vector<std::unique_ptr<Shape>>& shapes, Flip flip, FrameList& list)
{
    // Entries past the frame's count keep pointers from an earlier frame; readers bound themselves
    // by the frame's own count.
    if (list.size() < shapes.size())
        list.resize(shapes.size(), nullptr);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        list[i] = &VariantOf(*shapes[i], flip);
}

Math::LineSegment2D Place(const Math::Matrix2D& m, const Math::LineSegment2D& s)
{
    return {m.TransformPoint(s.a), m.TransformPoint(s.b)};
}

// Rotation and translation keep sizes, so only the centre moves and the radius is copied.
Math::Circle2D Place(const Math::Matrix2D& m, const Math::Circle2D& c)
{
    return {m.TransformPoint(c.center), c.radius};
}

Math::Vector2D Place(const Math::Matrix2D& m, const Math::Vector2D& p)
{
    return m.TransformPoint(p);
}

// World forms of the first count local shapes at the old and the new pose.
template <typename FrameList, typename WorkList>
void PlaceShapes(const FrameList& local, std::size_t count, const Math::Matrix2D& oldPose,
                 const Math::Matrix2D& newPose, WorkList& old, WorkList& current)
{
    // old and current need at least count entries; PrepareFrame calls ReserveWorkShapes first to
    // ensure this.
    for (std::size_t i = 0; i < count; ++i) {
        old[i] = Place(oldPose, *local[i]);
        current[i] = Place(newPose, *local[i]);
    }
}

template <typename FrameList>
void WriteLength(Core::File& file, const FrameList& list, std::int32_t storedLength)
{
    // Takes the larger of the live list and the length last read, so an object loaded but not yet
    // prepared writes back the length it was loaded with.
    file.WriteInt32(std::max(static_cast<std::int32_t>(list.size()), storedLength));
}

bool ReadLength(Core::File& file, std::int32_t& length)
{
    if (!file.ReadInt32(length))
        return false;
    // The length is bounded here because the reader does not check it; a negative or oversized
    // value marks the file failed.
    if (length < 0 || length > kMaximumStoredListLength) {
        file.MarkFailed();
        return false;
    }
    return true;
}

} // namespace

// pairs starts with kPairStep zeroed entries.
DynamicObject::DynamicObject()
    : MainCollisionObject(kKindDynamicObject)
    , pairs(kPairStep, 0)
{
}

// Work lists, frame lists and cached sub-step poses are not copied. AddCollisionData rebuilds the
// work lists from the source's actor, and the next PrepareFrame rebuilds the rest.
DynamicObject::DynamicObject(const DynamicObject& source)
    : Core::Base()
    , MainCollisionObject(source)
    , position(source.position)
    , orientation(source.orientation)
    , oldPosition(source.oldPosition)
    , oldOrientation(source.oldOrientation)
    , center(source.center)
    , deltaPosition(source.deltaPosition)
    , deltaOrientation(source.deltaOrientation)
    , interpolationSteps(source.interpolationSteps)
    , collisionThickness(source.collisionThickness)
    , zCollision(source.zCollision)
    , interpolate(source.interpolate)
    , updateOnIdle(source.updateOnIdle)
    , collisionType(source.collisionType)
    , pairCount(source.pairCount)
    , subStepPosition(source.subStepPosition)
    , firstCellColumn(source.firstCellColumn)
    , lastCellColumn(source.lastCellColumn)
    , firstCellRow(source.firstCellRow)
    , lastCellRow(source.lastCellRow)
    , pairCapacity(source.pairCapacity)
    , pairs(source.pairs)
    , boundingRectangleCheckingTileMap(source.boundingRectangleCheckingTileMap)
    , reservedPosition(source.reservedPosition)
    , reservedOrientation(source.reservedOrientation)
    , stepDeltaPosition(source.stepDeltaPosition)
    , stepDeltaOrientation(source.stepDeltaOrientation)
{
    // The base copy brings the source's kind; the copy is set to the dynamic kind whatever that
    // was.
    kind = kKindDynamicObject;
    // Entry 255 names no z a moving object can have.
    std::copy(source.canCollid.begin(), source.canCollid.end() - 1, canCollid.begin());
    if (source.collisionActor)
        AddCollisionData(source.collisionActor, 0, 0);
    animationIndex = source.animationIndex;
    frameIndex = source.frameIndex;
    horizontalFlip = source.horizontalFlip;
    verticalFlip = source.verticalFlip;
}

DynamicObject::~DynamicObject() = default;

namespace {

// Stores value unless it is not finite.
template <typename Value>
void SetFinite(Value& field, const Value& value)
{
    if (IsFinite(value))
        field = value;
}

} // namespace

void DynamicObject::SetPosition(const Math::Vector2D& p)
{
    // Stores the offset from the pivot: with center (4, 4), SetPosition((10, 10)) keeps (6, 6),
    // and ShapeTransform adds center back when placing shapes.
    SetFinite(position, p - center);
}

void DynamicObject::SetOldPosition(const Math::Vector2D& p)
{
    SetFinite(oldPosition, p - center);
}

void DynamicObject::SetOrientation(float degrees)
{
    SetFinite(orientation, degrees);
}

void DynamicObject::SetOldOrientation(float degrees)
{
    SetFinite(oldOrientation, degrees);
}

void DynamicObject::SetCollisionThickness(float value)
{
    SetFinite(collisionThickness, value);
}

void DynamicObject::SetCenter(const Math::Vector2D& c)
{
    // position + center is unchanged, so the object stays put: position (6, 6) and center (4, 4)
    // with a new center (1, 1) give position (9, 9), and the sum is still (10, 10).
    const Math::Vector2D moved = position + center - c;
    if (!AreFinite(moved, c))
        return;
    position = moved;
    center = c;
}

// Makes the old pose equal the current one, so the next frame starts with no motion.
void DynamicObject::SynchronizePose()
{
    oldPosition = position;
    oldOrientation = orientation;
    if (!currentFrame)
        return;
    // Without a frame the box and the deltas are left as they were.
    RotateBoundingRectangle(currentFrame->boundingRectangle, currentBoundingRectangle, position.x, position.y,
                            orientation);
    // The deltas are taken after old is set to current, so for the finite poses the setters keep
    // they come out zero.
    deltaPosition = position - oldPosition;
    deltaOrientation = orientation - oldOrientation;
}

// Unlike SynchronizePose, this leaves the deltas and the bounding rectangles untouched.
void DynamicObject::CommitPose()
{
    oldPosition = position;
    oldOrientation = orientation;
}

void DynamicObject::SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, bool horizontal,
                                             bool vertical)
{
    animationIndex = animation;
    frameIndex = frame;
    horizontalFlip = horizontal;
    verticalFlip = vertical;
}

void DynamicObject::SetZCollision(std::uint8_t z)
{
    // Clamped, so a z above kMaximumDynamicZ becomes kMaximumDynamicZ.
    zCollision = std::min(z, kMaximumDynamicZ);
}

void DynamicObject::SetCanCollid(std::int32_t z, std::int32_t flag)
{
    // The low byte of z picks the entry, so z = 257 writes entry 1 and z = -1 writes entry 255;
    // the flag also keeps only its low byte.
    canCollid[static_cast<std::size_t>(z & 0xFF)] = static_cast<std::uint8_t>(flag & 0xFF);
}

std::uint8_t DynamicObject::GetCanCollid(std::int32_t z) const
{
    return canCollid[static_cast<std::size_t>(z & 0xFF)];
}

// A null actor clears the actor and frame but leaves the work lists as they are.
void DynamicObject::AddCollisionData(CollisionActor* actor, std::int32_t animation, std::int32_t frame)
{
    collisionActor = actor;
    currentFrame = actor ? actor->GetFrame(animation, frame) : nullptr;
    if (!actor)
        return;
    if (currentFrame) {
        // All four rectangles start as the frame's local rectangle until PrepareFrame places them
        // at real poses.
        oldBoundingRectangle = currentFrame->boundingRectangle;
        currentBoundingRectangle = currentFrame->boundingRectangle;
        sweptBoundingRectangle = currentFrame->boundingRectangle;
        subStepBoundingRectangle = currentFrame->boundingRectangle;
    }
    // Room for the actor's largest frame of each kind; the lists are appended
    // to, not replaced.
    if (const CollisionFrame* most = FrameWithMost(*actor, &CollisionFrame::lineSegments))
        AppendWorkShapes(most->lineSegments, 0, most->lineSegments.size(), oldLineSegments, currentLineSegments,
                         subStepLineSegments);
    if (const CollisionFrame* most = FrameWithMost(*actor, &CollisionFrame::circles))
        AppendWorkShapes(most->circles, 0, most->circles.size(), oldCircles, currentCircles, subStepCircles);
    if (const CollisionFrame* most = FrameWithMost(*actor, &CollisionFrame::hotSpots))
        AppendWorkShapes(most->hotSpots, 0, most->hotSpots.size(), oldHotSpots, currentHotSpots, subStepHotSpots);
}

void DynamicObject::SetCollisionActor(CollisionActor* actor, std::int32_t animation, std::int32_t frame)
{
    // Clearing first keeps the lists from stacking the old actor's entries under the new actor's.
    ClearWorkShapes();
    AddCollisionData(actor, animation, frame);
}

void DynamicObject::ClearWorkShapes()
{
    oldLineSegments.clear();
    currentLineSegments.clear();
    subStepLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    subStepCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    subStepHotSpots.clear();
}

// currentFrame must be non-null. The three lists of a kind are always appended together, so the
// old list's size stands for all three.
void DynamicObject::ReserveWorkShapes()
{
    // A frame may have gained shapes after the actor was bound (scripts add
    // them to shared frames); the work lists follow so no entry is missing.
    const CollisionFrame& frame = *currentFrame;
    AppendWorkShapes(frame.lineSegments, oldLineSegments.size(), frame.lineSegments.size(), oldLineSegments,
                     currentLineSegments, subStepLineSegments);
    AppendWorkShapes(frame.circles, oldCircles.size(), frame.circles.size(), oldCircles, currentCircles,
                     subStepCircles);
    AppendWorkShapes(frame.hotSpots, oldHotSpots.size(), frame.hotSpots.size(), oldHotSpots, currentHotSpots,
                     subStepHotSpots);
}

void DynamicObject::PrepareFrame()
{
    // With no frame this returns before the results are cleared, so the previous frame's results,
    // deltas and lists stay.
    currentFrame = collisionActor ? collisionActor->GetFrame(animationIndex, frameIndex) : nullptr;
    if (!currentFrame)
        return;
    collisionResults.Clear();
    // interpolate is true only when the object moved or turned.
    interpolate = position != oldPosition || orientation != oldOrientation;
    deltaPosition = position - oldPosition;
    deltaOrientation = orientation - oldOrientation;
    interpolationSteps = StepCount(deltaPosition, deltaOrientation);
    const float stepFactor = 1.0f / static_cast<float>(interpolationSteps);
    // The motion of each sub-step: a delta of (10, 0) over 10 steps gives (1, 0).
    stepDeltaPosition = deltaPosition * stepFactor;
    stepDeltaOrientation = deltaOrientation * stepFactor;

    const CollisionFrame& frame = *currentFrame;
    // The flip flags choose the variant whose shapes and local box are used this frame.
    const Flip flip = SelectFlip(horizontalFlip, verticalFlip);
    PointAtVariants(frame.lineSegments, flip, frameLineSegments);
    PointAtVariants(frame.circles, flip, frameCircles);
    PointAtVariants(frame.hotSpots, flip, frameHotSpots);
    boundingRectangle = frame.GetBoundingRectangle(flip);

    // Each pose's rotation serves both its box and its shapes.
    const Math::Matrix2D oldRotation = Math::Matrix2D::Rotation(oldOrientation);
    const Math::Matrix2D newRotation = Math::Matrix2D::Rotation(orientation);
    // Both poses' world boxes are formed; the swept box is their union, covering every point
    // between them.
    RotateBoundingRectangle(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation,
                            oldRotation);
    RotateBoundingRectangle(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation,
                            newRotation);
    UniteRectangles(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);

    // Must come before PlaceShapes so old and current have an entry for each of the frame's
    // shapes.
    ReserveWorkShapes();
    const Math::Matrix2D oldPose = ShapeTransform(oldPosition, center, oldRotation);
    const Math::Matrix2D newPose = ShapeTransform(position, center, newRotation);
    PlaceShapes(frameLineSegments, frame.lineSegments.size(), oldPose, newPose, oldLineSegments,
                currentLineSegments);
    PlaceShapes(frameCircles, frame.circles.size(), oldPose, newPose, oldCircles, currentCircles);
    PlaceShapes(frameHotSpots, frame.hotSpots.size(), oldPose, newPose, oldHotSpots, currentHotSpots);
    // The sub-step poses and shapes are formed anew when first asked for.
    subStepPoses_.steps = 0;

    // Only the count resets; the pairs storage and capacity are kept.
    pairCount = 0;
}

Math::Vector2D DynamicObject::GetCurrentHotSpot(std::int32_t index) const
{
    // The low byte of the index is used, so -1 asks for entry 255. Indices past the list give (0,
    // 0).
    const auto entry = static_cast<std::size_t>(index & 0xFF);
    if (entry >= currentHotSpots.size())
        return {};
    return currentHotSpots[entry];
}

std::span<const Math::LineSegment2D> DynamicObject::GetCurrentLineSegments() const
{
    return CurrentShapes(currentFrame, &CollisionFrame::lineSegments, currentLineSegments);
}

std::span<const Math::Circle2D> DynamicObject::GetCurrentCircles() const
{
    return CurrentShapes(currentFrame, &CollisionFrame::circles, currentCircles);
}

std::span<const Math::Vector2D> DynamicObject::GetCurrentHotSpots() const
{
    return CurrentShapes(currentFrame, &CollisionFrame::hotSpots, currentHotSpots);
}

// Adds a partner once; a partner already among the used entries is ignored.
void DynamicObject::AddPair(std::int32_t partner)
{
    const auto used = pairs.begin() + pairCount;
    if (std::find(pairs.begin(), used, partner) != used)
        return;
    const auto entry = static_cast<std::size_t>(pairCount);
    // pairCount stays below pairCapacity, because the capacity grows by kPairStep whenever the
    // count reaches it. So the min still leaves room for this entry.
    if (entry == pairs.size())
        pairs.resize(std::min(pairs.size() + kPairStep, static_cast<std::size_t>(pairCapacity)), 0);
    pairs[entry] = partner;
    ++pairCount;
    if (pairCount == pairCapacity)
        pairCapacity += kPairStep;
}

Math::Vector2D DynamicObject::GetTransformAt(const Math::Vector2D& p, float t) const
{
    return GetPoseAt(t).Apply(p);
}

PoseTransform DynamicObject::GetPoseAt(float t) const
{
    // Linear in t: t = 0 gives the old pose, and t = 1 gives old + delta, the current pose.
    return {Math::Matrix2D::Rotation(oldOrientation + t * deltaOrientation), oldPosition + t * deltaPosition};
}

KelRect DynamicObject::GetBoundingRectangleAt(float t) const
{
    // The local rectangle placed at the pose of time t, so a turning object
    // keeps its rectangle about its own position, wherever it stands.
    const Math::Vector2D at = GetTransformAt({}, t);
    KelRect candidate;
    RotateBoundingRectangle(boundingRectangle, candidate, at.x, at.y, oldOrientation + t * deltaOrientation);
    return candidate;
}

Math::Vector2D DynamicObject::ApplyMotion(const Math::Vector2D& p, float d) const
{
    return GetMotion(d).Apply(p);
}

Math::Vector2D DynamicObject::ApplyReverseMotion(const Math::Vector2D& p, float d) const
{
    return GetReverseMotion(d).Apply(p);
}

PoseTransform DynamicObject::GetMotion(float d) const
{
    // The motion over a fraction d of the frame, without the starting pose; GetReverseMotion
    // negates both the turn and the move to undo it.
    return {Math::Matrix2D::Rotation(d * deltaOrientation), d * deltaPosition};
}

PoseTransform DynamicObject::GetReverseMotion(float d) const
{
    return {Math::Matrix2D::Rotation(-d * deltaOrientation), -(d * deltaPosition)};
}

// subStepPoses_ is filled inside a const method. The reference returned stays valid, but its
// contents change when the motion does.
const SubStepPoses& DynamicObject::GetSubStepPoses() const
{
    SubStepPoses& poses = subStepPoses_;
    // At least one step, even when interpolationSteps is 0, as before any PrepareFrame.
    const std::int32_t steps = std::max(interpolationSteps, 1);
    // Compared as bits: a NaN stays the motion it was.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    // Every input that shapes the result matches bit for bit, so the cached poses are still right.
    if (poses.steps == steps && same(poses.oldPosition.x, oldPosition.x) && same(poses.oldPosition.y, oldPosition.y)
        && same(poses.deltaPosition.x, deltaPosition.x) && same(poses.deltaPosition.y, deltaPosition.y)
        && same(poses.oldOrientation, oldOrientation) && same(poses.deltaOrientation, deltaOrientation)
        && same(poses.thickness, collisionThickness))
        return poses;
    poses.oldPosition = oldPosition;
    poses.deltaPosition = deltaPosition;
    poses.oldOrientation = oldOrientation;
    poses.deltaOrientation = deltaOrientation;
    poses.thickness = collisionThickness;
    poses.steps = steps;
    const std::size_t segmentCount = SegmentCount(*this);
    const std::size_t circleCount = CircleCount(*this);
    // A turn moves only the points off the object's position, and any finite
    // turn leaves that one on the same bits: the ends of an object whose shapes
    // are all circles about it place nothing else, so they are formed without
    // working out their turn.
    const auto circles = std::span(frameCircles).first(circleCount);
    // Needs no segments, and each circle centre stored as both coordinates +0.0; a -0.0 fails the
    // bit test and takes the full pose.
    const bool turnless = segmentCount == 0 && std::all_of(circles.begin(), circles.end(), [](const auto* circle) {
        return std::bit_cast<std::uint64_t>(circle->center) == 0;
    });
    const auto poseAt = [this, turnless](float t) {
        // If the angle in radians is not finite, the full pose is used, so the rotation is
        // whatever GetPoseAt makes of it.
        if (turnless && std::isfinite((oldOrientation + t * deltaOrientation) * Math::kDegreesToRadians))
            return PoseTransform{{}, oldPosition + t * deltaPosition};
        return GetPoseAt(t);
    };
    const float dt = 1.0f / static_cast<float>(steps);
    // ends[i] is the pose at the end of sub-step i; ends[0] is the start of the frame.
    poses.ends.resize(static_cast<std::size_t>(steps) + 1);
    poses.ends[0] = poseAt(0.0f);
    for (std::int32_t i = 1; i <= steps; ++i)
        poses.ends[static_cast<std::size_t>(i)] = poseAt(SubStep(dt, static_cast<float>(i)).t1);
    // The last sub-step most often ends at time 1 itself.
    poses.frameEnd = SubStep(dt, static_cast<float>(steps)).t1 == 1.0f ? poses.ends.back() : poseAt(1.0f);
    // The reverse motion of one sub-step, from a sub-step's end back to its start.
    poses.back = GetReverseMotion(dt);

    // The shapes as SubStepShapes places them: the first sub-step starts at
    // the old-pose entries, every later one where the one before ended.
    const std::size_t placements = static_cast<std::size_t>(steps) + 1;
    poses.segmentCount = segmentCount;
    poses.circleCount = circleCount;
    // Row i holds every segment at placement i: with 3 segments and 2 steps there are 9 entries,
    // and segment 1 at the end of step 2 is entry 2 * 3 + 1 = 7.
    poses.segments.resize(placements * segmentCount);
    poses.centres.resize(placements * circleCount);
    poses.frameEndSegments.resize(segmentCount);
    poses.frameEndCentres.resize(circleCount);
    const auto place = [](const PoseTransform& pose, const Math::LineSegment2D& local) {
        return Math::LineSegment2D(pose.Apply(local.a), pose.Apply(local.b));
    };
    for (std::size_t k = 0; k < segmentCount; ++k) {
        const Math::LineSegment2D& local = *frameLineSegments[k];
        poses.segments[k] = oldLineSegments[k];
        for (std::size_t i = 1; i < placements; ++i)
            poses.segments[i * segmentCount + k] = place(poses.ends[i], local);
        poses.frameEndSegments[k] = place(poses.frameEnd, local);
    }
    for (std::size_t k = 0; k < circleCount; ++k) {
        const Math::Vector2D& local = frameCircles[k]->center;
        poses.centres[k] = oldCircles[k].center;
        for (std::size_t i = 1; i < placements; ++i)
            poses.centres[i * circleCount + k] = poses.ends[i].Apply(local);
        poses.frameEndCentres[k] = poses.frameEnd.Apply(local);
    }
    // The placements just changed, so any reaches formed for the earlier ones no longer apply.
    poses.reachesFormed = false;
    return poses;
}

const SubStepPoses& DynamicObject::GetStaticSubStepPoses() const
{
    GetSubStepPoses();
    // Reaches are formed once per set of placements: later calls find the flag set until
    // GetSubStepPoses recomputes and clears it.
    if (!subStepPoses_.reachesFormed) {
        FormSubStepReaches(subStepPoses_);
        subStepPoses_.reachesFormed = true;
    }
    return subStepPoses_;
}

// The order must match Read field by field.
void DynamicObject::Write(Core::File& file) const
{
    WriteKind(file);
    file.WriteInt32(animationIndex);
    file.WriteInt32(frameIndex);
    // The engine's interpolation bound goes with the object, and Read restores it.
    file.WriteInt32(MaximumInterpolationValue);
    file.WriteInt32(index);
    file.WriteByte(zCollision);
    Math::WriteVector2D(file, oldPosition);
    Math::WriteVector2D(file, position);
    Math::WriteVector2D(file, subStepPosition);
    file.WriteFloat(oldOrientation);
    file.WriteFloat(orientation);
    Math::WriteVector2D(file, reservedPosition);
    file.WriteFloat(reservedOrientation);
    Math::WriteVector2D(file, deltaPosition);
    file.WriteFloat(deltaOrientation);
    Math::WriteVector2D(file, stepDeltaPosition);
    file.WriteFloat(stepDeltaOrientation);
    file.WriteBool(updateOnIdle);
    // Lengths of the frame lists, or the lengths read at load when larger.
    WriteLength(file, frameLineSegments, storedFrameListLengths[0]);
    WriteLength(file, frameCircles, storedFrameListLengths[1]);
    WriteLength(file, frameHotSpots, storedFrameListLengths[2]);
    boundingRectangle.Write(file);
    file.WriteBool(horizontalFlip);
    file.WriteBool(verticalFlip);
    file.WriteBool(interpolate);
    file.WriteInt32(interpolationSteps);
    // Entry 255 names no z a moving object can have.
    for (std::size_t z = 0; z < canCollid.size() - 1; ++z)
        file.WriteByte(canCollid[z]);
    file.WriteInt32(firstCellColumn);
    file.WriteInt32(lastCellColumn);
    file.WriteInt32(firstCellRow);
    file.WriteInt32(lastCellRow);
    file.WriteInt32(GetPairCapacity());
    file.WriteInt32(pairCount);
    // Only the used entries are written, not the spare storage.
    for (std::int32_t i = 0; i < pairCount; ++i)
        file.WriteInt32(pairs[static_cast<std::size_t>(i)]);
    file.WriteByte(collisionType);
    file.WriteFloat(collisionThickness);
    collisionResults.Write(file);
    file.WriteBool(boundingRectangleCheckingTileMap);
}

bool DynamicObject::Read(Core::File& file)
{
    // Fields are read in place; everything that sizes or indexes anything is
    // checked before it is used, so a failed read leaves a consistent object.
    std::int32_t storedMaximum = 0;
    if (!ReadKind(file, kKindDynamicObject))
        return false;
    file.ReadInt32(animationIndex);
    file.ReadInt32(frameIndex);
    // The stored bound is checked here but applied only once the whole read has succeeded.
    file.ReadInt32(storedMaximum);
    if (file.HasFailed())
        return false;
    if (!IsValidMaximumInterpolationValue(storedMaximum)) {
        file.MarkFailed();
        return false;
    }
    file.ReadInt32(index);
    file.ReadByte(zCollision);
    Math::ReadVector2D(file, oldPosition);
    Math::ReadVector2D(file, position);
    Math::ReadVector2D(file, subStepPosition);
    file.ReadFloat(oldOrientation);
    file.ReadFloat(orientation);
    Math::ReadVector2D(file, reservedPosition);
    file.ReadFloat(reservedOrientation);
    Math::ReadVector2D(file, deltaPosition);
    file.ReadFloat(deltaOrientation);
    Math::ReadVector2D(file, stepDeltaPosition);
    file.ReadFloat(stepDeltaOrientation);
    file.ReadBool(updateOnIdle);
    std::int32_t segmentEntries = 0;
    std::int32_t circleEntries = 0;
    std::int32_t hotSpotEntries = 0;
    if (!ReadLength(file, segmentEntries) || !ReadLength(file, circleEntries) || !ReadLength(file, hotSpotEntries))
        return false;
    boundingRectangle.Read(file);
    file.ReadBool(horizontalFlip);
    file.ReadBool(verticalFlip);
    file.ReadBool(interpolate);
    file.ReadInt32(interpolationSteps);
    for (std::size_t z = 0; z < canCollid.size() - 1; ++z)
        file.ReadByte(canCollid[z]);
    file.ReadInt32(firstCellColumn);
    file.ReadInt32(lastCellColumn);
    file.ReadInt32(firstCellRow);
    file.ReadInt32(lastCellRow);
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    file.ReadInt32(capacity);
    file.ReadInt32(count);
    if (file.HasFailed())
        return false;
    // count must stay below capacity, the rule AddPair keeps, and the capacity is bounded before
    // any storage depends on it.
    if (count < 0 || count >= capacity || capacity > kMaximumStoredListLength) {
        file.MarkFailed();
        return false;
    }
    // The count is checked with CheckCount, at 4 bytes for each partner, before a list of that
    // size is made.
    if (!file.CheckCount(count, 4))
        return false;
    // The partners go into a local list and replace pairs only after every later read succeeds.
    Core::InlineList<std::int32_t, kPairStep> readPairs(static_cast<std::size_t>(count), 0);
    for (std::int32_t& partner : readPairs)
        file.ReadInt32(partner);
    file.ReadByte(collisionType);
    file.ReadFloat(collisionThickness);
    if (file.HasFailed())
        return false;
    // What the setters keep finite.
    if (!AreFinite(oldPosition, position, oldOrientation, orientation, collisionThickness)) {
        file.MarkFailed();
        return false;
    }
    if (!collisionResults.Read(file) || !file.ReadBool(boundingRectangleCheckingTileMap))
        return false;

    // From here on the read has succeeded: the list, count and capacity are committed together.
    pairs = std::move(readPairs);
    pairCount = count;
    pairCapacity = capacity;
    userData = nullptr;
    // Pointers from the saved run are not restored; the actor must be bound again before the
    // object can prepare a frame.
    collisionActor = nullptr;
    currentFrame = nullptr;
    frameLineSegments.clear();
    frameCircles.clear();
    frameHotSpots.clear();
    // Kept so Write can write back the loaded lengths while the frame lists are empty.
    storedFrameListLengths = {segmentEntries, circleEntries, hotSpotEntries};
    MaximumInterpolationValue = storedMaximum;
    return true;
}

} // namespace Collision2D
