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

// Turns of at most this many radians in a frame get a reach box; the grown
// terms bound how far a turning motion carries a static end point relative
// to the object (1 / (1 - turn) <= 1 + 2 turn below this).
constexpr double kMaximumReachTurn = 0.25;
// Room for the tolerances of the classifications, absolute and relative to
// the coordinates.
constexpr double kReachRoom = 1.0;
constexpr double kReachRelativeRoom = 1e-4;

double Distance(const Math::Vector2D& p, const Math::Vector2D& from)
{
    return std::hypot(double{p.x} - from.x, double{p.y} - from.y);
}

// A box in double precision, grown point by point.
struct ReachBox
{
    void Add(double x, double y, double radius = 0.0)
    {
        left = std::min(left, x - radius);
        right = std::max(right, x + radius);
        bottom = std::min(bottom, y - radius);
        top = std::max(top, y + radius);
    }
    // The farthest a point of the box lies from the point.
    double FarthestFrom(double x, double y) const
    {
        return std::hypot(std::max(x - left, right - x), std::max(y - bottom, top - y));
    }

    double left = HUGE_VAL;
    double right = -HUGE_VAL;
    double bottom = HUGE_VAL;
    double top = -HUGE_VAL;
};

} // namespace

bool DynamicObject::GetStaticSegmentReach(KelRect& reach) const
{
    if (interpolationSteps < 1 || !currentFrame)
        return false;
    const double turn = std::abs(double{deltaOrientation}) * Math::kDegreesToRadians;
    if (!(turn <= kMaximumReachTurn))
        return false;
    // Every shape of every sub-step lies in the box of the shapes at the old
    // pose (where the first sub-step starts) and at the poses of times 0 and
    // 1, grown by how far a turning point leaves its chord (r turn^2 / 8).
    ReachBox box;
    double shapes = 0.0;
    const Math::Vector2D origin;
    const double start = double{oldOrientation} * Math::kDegreesToRadians;
    const double end = start + double{deltaOrientation} * Math::kDegreesToRadians;
    const auto place = [&](const Math::Vector2D& p, double radius) {
        for (const double t : {0.0, 1.0}) {
            const double angle = t == 0.0 ? start : end;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            box.Add(c * p.x - s * p.y + oldPosition.x + t * deltaPosition.x,
                    s * p.x + c * p.y + oldPosition.y + t * deltaPosition.y, radius);
        }
    };
    for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
        for (const Math::Vector2D* p : {&frameLineSegments[k]->a, &frameLineSegments[k]->b}) {
            shapes = std::max(shapes, Distance(*p, origin));
            place(*p, 0.0);
        }
        for (const Math::Vector2D* p : {&oldLineSegments[k].a, &oldLineSegments[k].b})
            box.Add(p->x, p->y);
    }
    for (std::size_t k = 0; k < CircleCount(*this); ++k) {
        const double radius = frameCircles[k]->radius;
        shapes = std::max(shapes, Distance(frameCircles[k]->center, origin) + radius);
        place(frameCircles[k]->center, radius);
        box.Add(oldCircles[k].center.x, oldCircles[k].center.y, oldCircles[k].radius);
    }
    const double travel = std::hypot(double{deltaPosition.x}, double{deltaPosition.y});
    // A static end meets the shapes only as far from them as the motion
    // carries it over one sub-step: a share of the travel, and of the turn
    // times its distance from the object's position, which lies on the path
    // from the old position to the new.
    const double endX = double{oldPosition.x} + deltaPosition.x;
    const double endY = double{oldPosition.y} + deltaPosition.y;
    const double farthest = std::max(box.FarthestFrom(oldPosition.x, oldPosition.y), box.FarthestFrom(endX, endY));
    const double extent = std::max({std::abs(box.left), std::abs(box.right), std::abs(box.bottom), std::abs(box.top)});
    const double grow = std::max(double{collisionThickness}, 0.0) + shapes * turn * turn / 8.0
                      + (travel + turn * farthest) * (1.0 + 2.0 * turn) / interpolationSteps + kReachRoom
                      + kReachRelativeRoom * extent;
    if (!std::isfinite(grow) || !std::isfinite(extent) || grow + extent > 1e30)
        return false;
    reach = KelRect(static_cast<float>(box.top + grow), static_cast<float>(box.left - grow),
                    static_cast<float>(box.right + grow), static_cast<float>(box.bottom - grow));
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
