// Swept tests of one sub-step when both objects moved. Each pair of shapes is
// swept in two legs: first this object's shape moves while the other's waits
// at its start geometry, then (while this object has no contact in the call)
// the other's moves while this one's waits at its end geometry.

#include "collision/DynamicObject.h"

#include "collision/SweptContactSinks.h"
#include "collision/SweptSubStep.h"

namespace Collision2D {

namespace {

// The two sinks of one test call between two moving objects: A's shapes are
// of kind `kindA` and touch B's, of kind `kindB`, and the other way round.
struct PairSinks
{
    PairSinks(DynamicObject& objectA, ShapeKind kindA, float& sA, DynamicObject& objectB, ShapeKind kindB, float& sB)
        : a(objectA.GetCollisionResults().geometries.Current(), kindB, kindA, sA, objectA.GetCollisionThickness())
        , b(objectB.GetCollisionResults().geometries.Current(), kindA, kindB, sB, objectB.GetCollisionThickness())
    {
    }

    // Ends the call and reports what each object hit.
    void Close(bool& hitA, bool& hitB)
    {
        ClosePairTest(a, b);
        hitA = hitA || a.hit;
        hitB = hitB || b.hit;
    }

    PairRecordSink a;
    PairRecordSink b;
};

} // namespace

void DynamicObject::TestSegmentsSegmentsInterpolated(DynamicObject& other, float dt, float i, float& sA, float& sB,
                                                     std::int32_t n, bool& hitA, bool& hitB)
{
    const SubStep step(dt, i);
    SubStepShapes mine = ShapesInSubStep(*this, step);
    SubStepShapes theirs = ShapesInSubStep(other, step);
    subStepPosition = mine.EndPosition();
    other.subStepPosition = theirs.EndPosition();
    const SubStepMotion myMotion = mine.Motion(subStepPosition, n);
    const SubStepMotion theirMotion = theirs.Motion(other.subStepPosition, n);
    PairSinks sinks(*this, ShapeKind::LineSegment, sA, other, ShapeKind::LineSegment, sB);
    PairRecordSink& a = sinks.a;
    PairRecordSink& b = sinks.b;
    for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
        const MovingSegment segmentA = mine.Segment(k);
        a.ownId = SegmentUserId(*this, k);
        b.otherId = a.ownId;
        for (std::size_t j = 0; j < SegmentCount(other); ++j) {
            const MovingSegment segmentB = theirs.Segment(j);
            b.ownId = SegmentUserId(other, j);
            a.otherId = b.ownId;
            SweepSegmentAgainstSegment(segmentA, myMotion, FixedSegment(segmentB.start, myMotion),
                                       ImmediateAxis::FixedNormal, SlideDepth::FromFixedEnd, a);
            if (!a.hit)
                SweepSegmentAgainstSegment(segmentB, theirMotion, FixedSegment(segmentA.end, theirMotion),
                                           ImmediateAxis::FixedNormal, SlideDepth::FromFixedEnd, b);
        }
    }
    sinks.Close(hitA, hitB);
}

void DynamicObject::TestSegmentsCirclesInterpolated(DynamicObject& other, float dt, float i, float& sS, float& sD,
                                                    std::int32_t n, bool& hitS, bool& hitD)
{
    const SubStep step(dt, i);
    SubStepShapes segments = ShapesInSubStep(*this, step);
    SubStepShapes circles = ShapesInSubStep(other, step);
    subStepPosition = segments.EndPosition();
    other.subStepPosition = circles.EndPosition();
    const SubStepMotion segmentMotion = segments.Motion(subStepPosition, n);
    const SubStepMotion circleMotion = circles.Motion(other.subStepPosition, n);
    // The segment owner touches circles, the circle owner segments.
    PairSinks sinks(*this, ShapeKind::LineSegment, sS, other, ShapeKind::Circle, sD);
    PairRecordSink& s = sinks.a;
    PairRecordSink& d = sinks.b;
    for (std::size_t k = 0; k < SegmentCount(*this); ++k) {
        const Math::LineSegment2D segment = segments.Segment(k).end;
        s.ownId = SegmentUserId(*this, k);
        d.otherId = s.ownId;
        for (std::size_t j = 0; j < CircleCount(other); ++j) {
            const MovingCircle circle = circles.Circle(j);
            d.ownId = CircleUserId(other, j);
            s.otherId = d.ownId;
            SweepSegmentAgainstCircle(segment, segmentMotion, Math::Circle2D(circle.start, circle.radius), s);
            if (!s.hit)
                SweepCircleAgainstSegment(circle, FixedSegment(segment, circleMotion), d);
        }
    }
    sinks.Close(hitS, hitD);
}

void DynamicObject::TestCirclesCirclesInterpolated(DynamicObject& other, float dt, float i, float& sA, float& sB,
                                                   bool& hitA, bool& hitB)
{
    const SubStep step(dt, i);
    SubStepShapes mine = ShapesInSubStep(*this, step);
    SubStepShapes theirs = ShapesInSubStep(other, step);
    PairSinks sinks(*this, ShapeKind::Circle, sA, other, ShapeKind::Circle, sB);
    PairRecordSink& a = sinks.a;
    PairRecordSink& b = sinks.b;
    for (std::size_t k = 0; k < CircleCount(*this); ++k) {
        // Depths of this object's swept contacts are measured from its centre
        // at the start of the sub-step, the other's from its centre at the end.
        MovingCircle circleA = mine.Circle(k);
        circleA.sweptDepthCentre = mine.CentreAtStart(k);
        a.ownId = CircleUserId(*this, k);
        b.otherId = a.ownId;
        for (std::size_t j = 0; j < CircleCount(other); ++j) {
            MovingCircle circleB = theirs.Circle(j);
            circleB.sweptDepthCentre = circleB.end;
            b.ownId = CircleUserId(other, j);
            a.otherId = b.ownId;
            SweepCircleAgainstCircle(circleA, Math::Circle2D(circleB.start, circleB.radius), a);
            if (!a.hit)
                SweepCircleAgainstCircle(circleB, Math::Circle2D(circleA.end, circleA.subStepRadius), b);
        }
    }
    sinks.Close(hitA, hitB);
}

} // namespace Collision2D
