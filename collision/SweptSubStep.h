#pragma once

#include "collision/DynamicObject.h"
#include "collision/SweptGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// How a moving object's current frame is placed within one sub-step of the
// swept tests.
namespace Collision2D {

// Sub-step i (from 1) of sub-steps of length dt: from t0 = (i - 1) dt to
// t1 = i dt of the frame.
struct SubStep
{
    SubStep(float dt, float index)
        : dt(dt)
        , index(index)
        , t0((index - 1.0f) * dt)
        , t1(index * dt)
    {
    }

    // The frame time of fraction s of the sub-step.
    float TimeAt(float s) const { return t0 + dt * s; }

    float dt;
    float index;
    float t0;
    float t1;
};

// Shapes of the object's current frame as its frame preparation placed them
// (none without a frame), in the frame's order, and their user ids.
std::size_t SegmentCount(const DynamicObject& object);
std::size_t CircleCount(const DynamicObject& object);
std::uint32_t SegmentUserId(const DynamicObject& object, std::size_t k);
std::uint32_t CircleUserId(const DynamicObject& object, std::size_t k);

// One object's shapes within one sub-step. A shape starts at its old-pose
// entry in the first sub-step (placed about center by the frame preparation)
// and at the pose of t0 later (without center); its end at t1 is written to
// the object's sub-step list as it is formed. Radii are the local ones.
class SubStepShapes
{
public:
    SubStepShapes(DynamicObject& object, const SubStep& step);
    // Sub-step i of the object's own sub-steps, with its poses and shapes
    // already placed (once for many sub-steps, statics and partners).
    SubStepShapes(DynamicObject& object, const SubStep& step, const SubStepPoses& poses);

    // The object's position at t0 and at t1.
    Math::Vector2D StartPosition() const { return Start().Apply({}); }
    Math::Vector2D EndPosition() const { return End().Apply({}); }
    // The object's motion within the sub-step, about its position p1 at the
    // end of the sub-step, for a frame of n sub-steps.
    SubStepMotion Motion(const Math::Vector2D& p1, std::int32_t n) const;

    MovingSegment Segment(std::size_t k);
    // Its depth centres are those of the static tests: the end of the frame
    // for a swept contact, the old pose for an overlap.
    MovingCircle Circle(std::size_t k);
    // A circle's centre at t0, always from its local form.
    Math::Vector2D CentreAtStart(std::size_t k) const;

private:
    // The poses of t0, t1, the frame's end and the reverse motion, when not
    // formed with the object's own sub-step poses.
    struct Poses
    {
        PoseTransform start;
        PoseTransform end;
        PoseTransform frameEnd;
        PoseTransform back;
    };

    const PoseTransform& Start() const
    {
        return poses_ ? poses_->ends[static_cast<std::size_t>(startIndex_)] : placed_->start;
    }
    const PoseTransform& End() const
    {
        return poses_ ? poses_->ends[static_cast<std::size_t>(startIndex_) + 1] : placed_->end;
    }
    const PoseTransform& Back() const { return poses_ ? poses_->back : placed_->back; }

    DynamicObject& object_;
    SubStep step_;
    // The placed shapes, when formed with them (read in place, as most
    // sub-steps sweep one shape or none); the index of the sub-step's start
    // among them.
    const SubStepPoses* poses_ = nullptr;
    std::int32_t startIndex_ = 0;
    std::optional<Poses> placed_;
};

// The object's shapes in the sub-step: from its own sub-step poses when the
// step is one of its own sub-steps (the same poses, formed once), else placed
// anew.
SubStepShapes ShapesInSubStep(DynamicObject& object, const SubStep& step);

// The pose of the object at frame time T goes into its current pair record.
void SetPairContactPose(DynamicObject& object, float time);

} // namespace Collision2D
