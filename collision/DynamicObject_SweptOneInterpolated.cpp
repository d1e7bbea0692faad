// Swept tests of one sub-step when only this object moved: its shapes sweep
// against the other object's shapes, which stand at their old pose as if they
// were static, and the contacts go into the two objects' pair records.

#include "collision/DynamicObject.h"

#include "collision/SweptContactSinks.h"
#include "collision/SweptSubStep.h"

namespace Collision2D {

namespace {

// One test: sweepPairs(sink) sweeps every own shape of one kind against every
// shape of the other's of one kind; then the contact this call wrote last, if
// any, is handed to the other object. True on any contact, kept or not.
template <typename SweepPairs>
bool TestAgainstResting(DynamicObject& mover, DynamicObject& other, ShapeKind own, ShapeKind touched, float& s,
                        SweepPairs sweepPairs)
{
    if (!mover.currentFrame || !other.currentFrame)
        return false;
    PairRecordSink sink(mover.collisionResults.geometries.Current(), touched, own, s, mover.collisionThickness);
    sweepPairs(sink);
    if (sink.wrote) {
        DGEO_C& otherPair = other.collisionResults.geometries.Current();
        sink.WithdrawReplacedFrom(otherPair);
        sink.MirrorInto(otherPair);
        AdvanceContact(otherPair, own);
        sink.Advance();
    }
    return sink.hit;
}

} // namespace

bool DynamicObject::TestSegmentsSegmentsOneInterpolated(DynamicObject& other, float dt, float i, float& s)
{
    SubStepShapes shapes = ShapesInSubStep(*this, SubStep(dt, i));
    subStepPosition = shapes.EndPosition();
    const SubStepMotion motion = shapes.Motion(subStepPosition, interpolationSteps);
    const auto sweepPairs = [&](PairRecordSink& sink) {
        for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
            const MovingSegment moving = shapes.Segment(k);
            sink.ownId = SegmentUserId(*this, k);
            for (std::size_t j = 0; j < SegmentCount(other); ++j) {
                sink.otherId = SegmentUserId(other, j);
                // Here the immediate-contact gate compares a fixed end's path
                // with the other segment's normal.
                SweepSegmentAgainstSegment(moving, motion, FixedSegment(other.oldLineSegments[j], motion),
                                           ImmediateAxis::FixedNormal, SlideDepth::FromEnd, sink);
            }
        }
    };
    return TestAgainstResting(*this, other, ShapeKind::LineSegment, ShapeKind::LineSegment, s, sweepPairs);
}

bool DynamicObject::TestSegmentsCirclesOneInterpolated(DynamicObject& other, float dt, float i, float& s)
{
    SubStepShapes shapes = ShapesInSubStep(*this, SubStep(dt, i));
    subStepPosition = shapes.EndPosition();
    const SubStepMotion motion = shapes.Motion(subStepPosition, interpolationSteps);
    return TestAgainstResting(*this, other, ShapeKind::LineSegment, ShapeKind::Circle, s, [&](PairRecordSink& sink) {
        for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
            const MovingSegment moving = shapes.Segment(k);
            sink.ownId = SegmentUserId(*this, k);
            for (std::size_t j = 0; j < CircleCount(other); ++j) {
                sink.otherId = CircleUserId(other, j);
                SweepSegmentAgainstCircle(moving.end, motion, other.oldCircles[j], sink);
            }
        }
    });
}

bool DynamicObject::TestCirclesSegmentsOneInterpolated(DynamicObject& other, float dt, float i, float& s)
{
    // The sub-step's end position was stored by the segment tests before.
    SubStepShapes shapes = ShapesInSubStep(*this, SubStep(dt, i));
    const SubStepMotion motion = shapes.Motion(subStepPosition, interpolationSteps);
    return TestAgainstResting(*this, other, ShapeKind::Circle, ShapeKind::LineSegment, s, [&](PairRecordSink& sink) {
        for (std::size_t k = 0; k < CircleCount(*this); ++k) {
            const MovingCircle moving = shapes.Circle(k);
            sink.ownId = CircleUserId(*this, k);
            for (std::size_t j = 0; j < SegmentCount(other); ++j) {
                sink.otherId = SegmentUserId(other, j);
                SweepCircleAgainstSegment(moving, FixedSegment(other.oldLineSegments[j], motion), sink);
            }
        }
    });
}

bool DynamicObject::TestCirclesCirclesOneInterpolated(DynamicObject& other, float dt, float i, float& s)
{
    SubStepShapes shapes = ShapesInSubStep(*this, SubStep(dt, i));
    return TestAgainstResting(*this, other, ShapeKind::Circle, ShapeKind::Circle, s, [&](PairRecordSink& sink) {
        for (std::size_t k = 0; k < CircleCount(*this); ++k) {
            const MovingCircle moving = shapes.Circle(k);
            sink.ownId = CircleUserId(*this, k);
            for (std::size_t j = 0; j < CircleCount(other); ++j) {
                sink.otherId = CircleUserId(other, j);
                SweepCircleAgainstCircle(moving, other.oldCircles[j], sink);
            }
        }
    });
}

} // namespace Collision2D
