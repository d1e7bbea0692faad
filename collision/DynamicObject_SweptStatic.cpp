// A moving object swept against one static segment or circle of its layer, in
// its own sub-steps.

#include "collision/DynamicObject.h"

#include "collision/CollisionObjectId.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "collision/SweptContactSinks.h"
#include "collision/SweptSubStep.h"

namespace Collision2D {

namespace {

// The static shape as the object's sweeps in one sub-step see it.
FixedSegment InSubStep(const Math::LineSegment2D& segment, const SubStepMotion& motion)
{
    return {segment, motion};
}

Math::Circle2D InSubStep(const Math::Circle2D& circle, const SubStepMotion&)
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
bool SweepAgainstStatic(DynamicObject& object, const StaticGeometry& geometry, ContactRecord& record)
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
        const auto fixed = InSubStep(geometry, motion);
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

} // namespace

void DynamicObject::CollideStaticLineSegmentInterpolated(const StaticCollisionLineSegment& segment,
                                                         std::uint8_t layer)
{
    LNS_C& record = collisionResults.lineSegments.Current();
    if (!segment.GetGeometry() || !SweepAgainstStatic(*this, *segment.GetGeometry(), record))
        return;
    NameStatic(record, segment, kStaticLineSegmentBand, layer);
    collisionResults.AdvanceLineSegments();
}

void DynamicObject::CollideStaticCircleInterpolated(const StaticCollisionCircle& circle, std::uint8_t layer)
{
    CIR_C& record = collisionResults.circles.Current();
    if (!circle.GetGeometry() || !SweepAgainstStatic(*this, *circle.GetGeometry(), record))
        return;
    NameStatic(record, circle, kStaticCircleBand, layer);
    collisionResults.AdvanceCircles();
}

} // namespace Collision2D
