// A moving object swept against one static segment or circle of its layer, in
// its own sub-steps.

#include "collision/DynamicObject.h"

#include "collision/CollisionObjectId.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "collision/SweptContactSinks.h"
#include "collision/SweptSubStep.h"
#include "math/Trigonometry.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

namespace {

// The static shape as the object's sweeps in one sub-step see it.
FixedSegment InSubStep(const Math::LineSegment2D& segment, const SubStepMotion& motion, const SegmentChain* chain)
{
    return {segment, motion, chain};
}

Math::Circle2D InSubStep(const Math::Circle2D& circle, const SubStepMotion&, const SegmentChain*)
{
    return circle;
}

void Sweep(const MovingSegment& moving, const SubStepMotion& motion, const FixedSegment& fixed, ContactSink& sink)
{
    SweepSegmentAgainstSegment(moving, motion, fixed, ImmediateAxis::FixedDirection, SlideDepth::FromEnd, sink);
}

void Sweep(const MovingCircle& moving, const SubStepMotion&, const FixedSegment& fixed, ContactSink& sink)
{
    SweepCircleAgainstSegment(moving, fixed, sink);
}

void Sweep(const MovingSegment& moving, const SubStepMotion& motion, const Math::Circle2D& fixed, ContactSink& sink)
{
    SweepSegmentAgainstCircle(moving.end, motion, fixed, sink);
}

void Sweep(const MovingCircle& moving, const SubStepMotion&, const Math::Circle2D& fixed, ContactSink& sink)
{
    SweepCircleAgainstCircle(moving, fixed, sink);
}

// The object's segments, then its circles, through its sub-steps until the
// first sub-step with a contact, all into one record. On a contact the record
// gets the object's pose at the time of the earliest one; true then.
template <typename StaticGeometry>
bool SweepAgainstStatic(DynamicObject& object, const StaticGeometry& geometry, const SegmentChain* chain,
                        ContactRecord& record)
{
    const std::int32_t n = object.interpolationSteps;
    if (n < 1 || !object.currentFrame)
        return false;
    const float dt = 1.0f / static_cast<float>(n);
    StaticRecordSink sink(record, object.collisionThickness);
    // Each sub-step starts at the pose the one before ended at. The poses are
    // the same for every static the object meets this frame.
    const SubStepPoses& poses = object.GetSubStepPoses();
    for (std::int32_t i = 1; i <= n; ++i) {
        const SubStep step(dt, static_cast<float>(i));
        const auto end = static_cast<std::size_t>(i);
        SubStepShapes shapes(object, step, poses.ends[end - 1], poses.ends[end], poses.frameEnd, poses.back);
        object.subStepPosition = shapes.EndPosition();
        const SubStepMotion motion = shapes.Motion(object.subStepPosition, n);
        const auto fixed = InSubStep(geometry, motion, chain);
        sink.own = ShapeKind::LineSegment;
        for (std::size_t k = 0; k < SegmentCount(object); ++k) {
            sink.ownId = SegmentUserId(object, k);
            Sweep(shapes.Segment(k), motion, fixed, sink);
        }
        sink.own = ShapeKind::Circle;
        for (std::size_t k = 0; k < CircleCount(object); ++k) {
            sink.ownId = CircleUserId(object, k);
            Sweep(shapes.Circle(k), motion, fixed, sink);
        }
        if (sink.hit) {
            const float time = step.TimeAt(sink.fraction);
            record.contactPosition = object.GetTransformAt({}, time);
            record.contactOrientation = object.deltaOrientation * time + object.oldOrientation;
            return true;
        }
    }
    return false;
}

// Turns of at most this many radians in a frame get a reach box; it grows by
// twice the turn, which bounds how far the relative motion of a static end
// point carries it (1 / (1 - turn) <= 1 + 2 turn below this).
constexpr double kMaximumReachTurn = 0.25;
// Room for the tolerances of the classifications, absolute and relative to
// the coordinates.
constexpr double kReachRoom = 1.0;
constexpr double kReachRelativeRoom = 1e-4;

double Distance(const Math::Vector2D& p, const Math::Vector2D& from)
{
    return std::hypot(double{p.x} - from.x, double{p.y} - from.y);
}

} // namespace

bool DynamicObject::GetStaticSegmentReach(KelRect& reach) const
{
    if (interpolationSteps < 1 || !currentFrame)
        return false;
    const double turn = std::abs(double{deltaOrientation}) * Math::kDegreesToRadians;
    if (!(turn <= kMaximumReachTurn))
        return false;
    // How far a shape lies from the object's position at any sub-step pose:
    // the local shapes placed at a time, and the old ones the first sub-step
    // starts from (turned about center).
    double shapes = 0.0;
    const Math::Vector2D origin;
    for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
        shapes = std::max({shapes, Distance(frameLineSegments[k]->a, origin), Distance(frameLineSegments[k]->b, origin),
                           Distance(oldLineSegments[k].a, oldPosition), Distance(oldLineSegments[k].b, oldPosition)});
    }
    for (std::size_t k = 0; k < CircleCount(*this); ++k) {
        const double radius = std::max(double{frameCircles[k]->radius}, double{oldCircles[k].radius});
        shapes = std::max({shapes, Distance(frameCircles[k]->center, origin) + radius,
                           Distance(oldCircles[k].center, oldPosition) + radius});
    }
    const double travel = std::hypot(double{deltaPosition.x}, double{deltaPosition.y});
    // The path the sub-step poses follow.
    const double endX = double{oldPosition.x} + deltaPosition.x;
    const double endY = double{oldPosition.y} + deltaPosition.y;
    const double left = std::min<double>(oldPosition.x, endX);
    const double right = std::max<double>(oldPosition.x, endX);
    const double bottom = std::min<double>(oldPosition.y, endY);
    const double top = std::max<double>(oldPosition.y, endY);
    const double extent = std::max({std::abs(left), std::abs(right), std::abs(bottom), std::abs(top)});
    const double grow = (shapes + std::max(double{collisionThickness}, 0.0) + travel) * (1.0 + 2.0 * turn)
                      + kReachRoom + kReachRelativeRoom * extent;
    if (!std::isfinite(grow) || !std::isfinite(extent) || grow + extent > 1e30)
        return false;
    reach = KelRect(static_cast<float>(top + grow), static_cast<float>(left - grow),
                    static_cast<float>(right + grow), static_cast<float>(bottom - grow));
    return true;
}

void DynamicObject::LeaveContactFreeSweep()
{
    const std::int32_t n = interpolationSteps;
    if (n < 1 || !currentFrame)
        return;
    const PoseTransform& last = GetSubStepPoses().ends[static_cast<std::size_t>(n)];
    subStepPosition = last.Apply({});
    for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
        subStepLineSegments[k].a = last.Apply(frameLineSegments[k]->a);
        subStepLineSegments[k].b = last.Apply(frameLineSegments[k]->b);
    }
    for (std::size_t k = 0; k < CircleCount(*this); ++k)
        subStepCircles[k].center = last.Apply(frameCircles[k]->center);
}

void DynamicObject::CollideStaticLineSegmentInterpolated(const StaticCollisionLineSegment& segment,
                                                         std::uint8_t layer, const SegmentChain* chain)
{
    LNS_C& record = collisionResults.lineSegments.Current();
    if (!segment.GetGeometry() || !SweepAgainstStatic(*this, *segment.GetGeometry(), chain, record))
        return;
    NameStatic(record, segment, kStaticLineSegmentBand, layer);
    collisionResults.AdvanceLineSegments();
}

void DynamicObject::CollideStaticCircleInterpolated(const StaticCollisionCircle& circle, std::uint8_t layer)
{
    CIR_C& record = collisionResults.circles.Current();
    if (!circle.GetGeometry() || !SweepAgainstStatic(*this, *circle.GetGeometry(), nullptr, record))
        return;
    NameStatic(record, circle, kStaticCircleBand, layer);
    collisionResults.AdvanceCircles();
}

} // namespace Collision2D
