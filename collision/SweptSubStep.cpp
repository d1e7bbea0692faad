/*
 * Places one dynamic object's current frame within one sub-step of the swept tests.
 * ShapesInSubStep picks between two forms of SubStepShapes: one reads the poses and shapes the
 * object already placed for its own sub-steps, and the other forms the poses of t0, t1, the
 * frame's end and the reverse motion itself. Each Segment or Circle call returns the shape for the
 * sub-step and also writes its end into the object's sub-step list.
 */
#include "collision/SweptSubStep.h"

#include "collision/CollisionFrame.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

// Bounded by the shortest of the three lists, so any k below it indexes the frame's shapes, their
// local forms and their old-pose entries alike.
std::size_t SegmentCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
    return std::min({object.currentFrame->lineSegments.size(), object.frameLineSegments.size(),
                     object.oldLineSegments.size()});
}

std::size_t CircleCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
    return std::min({object.currentFrame->circles.size(), object.frameCircles.size(), object.oldCircles.size()});
}

std::uint32_t SegmentUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->lineSegments[k]->GetUserId();
}

std::uint32_t CircleUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->circles[k]->GetUserId();
}

SubStepShapes::SubStepShapes(DynamicObject& object, const SubStep& step)
    : object_(object)
    , step_(step)
    , placed_(Poses{object.GetPoseAt(step.t0), object.GetPoseAt(step.t1), object.GetPoseAt(1.0f),
                    object.GetReverseMotion(step.dt)})
{
}

// Sub-step i runs from pose ends[i - 1] to ends[i]; for i = 1 that is ends[0] to ends[1].
SubStepShapes::SubStepShapes(DynamicObject& object, const SubStep& step, const SubStepPoses& poses)
    : object_(object)
    , step_(step)
    , poses_(&poses)
    , startIndex_(static_cast<std::int32_t>(step.index) - 1)
{
}

// Example: n = 4, i = 2, dt = 0.25 gives rest 2, so the sub-step's end lies 0.5 before the frame's
// end and its start 0.75 before it.
SubStepMotion SubStepShapes::Motion(const Math::Vector2D& p1, std::int32_t n) const
{
    const float rest = static_cast<float>(n) - step_.index;
    return {&object_, StartPosition(), p1, Back(), step_.dt, rest * step_.dt, (rest + 1.0f) * step_.dt};
}

MovingSegment SubStepShapes::Segment(std::size_t k)
{
    MovingSegment segment;
    if (poses_) {
        segment.start = poses_->Segment(startIndex_, k);
        segment.end = poses_->Segment(startIndex_ + 1, k);
        segment.frameEnd = poses_->frameEndSegments[k];
    } else {
        const Math::LineSegment2D& local = *object_.frameLineSegments[k];
        const Poses& placed = *placed_;
        segment.start = step_.index == 1.0f
                          ? object_.oldLineSegments[k]
                          : Math::LineSegment2D(placed.start.Apply(local.a), placed.start.Apply(local.b));
        segment.end = Math::LineSegment2D(placed.end.Apply(local.a), placed.end.Apply(local.b));
        segment.frameEnd = Math::LineSegment2D(placed.frameEnd.Apply(local.a), placed.frameEnd.Apply(local.b));
    }
    object_.subStepLineSegments[k].a = segment.end.a;
    object_.subStepLineSegments[k].b = segment.end.b;
    return segment;
}

MovingCircle SubStepShapes::Circle(std::size_t k)
{
    const Math::Circle2D& local = *object_.frameCircles[k];
    MovingCircle circle;
    if (poses_) {
        circle.start = poses_->Centre(startIndex_, k);
        circle.end = poses_->Centre(startIndex_ + 1, k);
        circle.frameEnd = poses_->frameEndCentres[k];
    } else {
        const Poses& placed = *placed_;
        circle.start = step_.index == 1.0f ? object_.oldCircles[k].center : placed.start.Apply(local.center);
        circle.end = placed.end.Apply(local.center);
        circle.frameEnd = placed.frameEnd.Apply(local.center);
    }
    circle.radius = local.radius;
    // Only the centre of a sub-step entry is ever written.
    object_.subStepCircles[k].center = circle.end;
    circle.subStepRadius = object_.subStepCircles[k].radius;
    // The depth centres do not depend on the sub-step: every sub-step measures from the frame's
    // end for swept contacts and from the old pose for overlaps.
    circle.sweptDepthCentre = circle.frameEnd;
    circle.overlapDepthCentre = object_.oldCircles[k].center;
    return circle;
}

Math::Vector2D SubStepShapes::CentreAtStart(std::size_t k) const
{
    // Unlike Circle, the first sub-step here also applies the t0 pose to the local centre instead
    // of taking the old-pose entry.
    return Start().Apply(object_.frameCircles[k]->center);
}

SubStepShapes ShapesInSubStep(DynamicObject& object, const SubStep& step)
{
    const std::int32_t n = object.interpolationSteps;
    // The comparisons are exact: dt must equal 1 / n computed the same way, and the index must be
    // an integer from 1 to n. With n = 4, dt 0.25 and index 3 reuse the poses; index 2.5 forms
    // them anew.
    const bool own = n >= 1 && step.dt == 1.0f / static_cast<float>(n) && step.index >= 1.0f
                  && step.index <= static_cast<float>(n) && step.index == std::floor(step.index);
    return own ? SubStepShapes(object, step, object.GetSubStepPoses()) : SubStepShapes(object, step);
}

void SetPairContactPose(DynamicObject& object, float time)
{
    DGEO_C& pair = object.collisionResults.geometries.Current();
    // The position is the object's origin at that time; orientation is linear in time, so time 0
    // gives the old orientation and time 1 the old one plus the delta.
    pair.contactPosition = object.GetTransformAt({}, time);
    pair.contactOrientation = object.deltaOrientation * time + object.oldOrientation;
}

} // namespace Collision2D
