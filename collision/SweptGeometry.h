#pragma once

#include "collision/DynamicObject.h"
#include "math/Circle2D.h"
#include "math/LineSegment2D.h"
#include "math/Tolerance.h"
#include "math/Vector2D.h"

// The geometry of the swept tests: one shape of a moving object travels
// through one sub-step of the frame while the other shape stands still, and
// every contact found is handed to a sink that decides whether it is kept.
// The same procedures serve the static tests, the tests with one moving object
// and both legs of the tests between two moving ones; they differ only in
// their sink, in the axis of the immediate-contact gate and in where the depth
// of an end sliding along a segment is taken from.
//
// Segments are one-sided: their front is the side of the left normal of A to
// B, and a segment shorter than the math tolerance has none, so it meets
// nothing. Normals handed to the sink point from the fixed shape towards the
// moving one. A point that travels less than the tolerance within the
// sub-step casts no ray along its motion: only the overlap branch of its
// procedure decides, with a ray along the fixed shape's outward direction, so
// no fraction is ever divided by a vanishing travel.
namespace Collision2D {

// Fraction of a sub-step meaning that no contact is held yet.
inline constexpr float kNoFraction = 2.0f;
// Entry distance meaning that a point does not enter the other shape.
inline constexpr float kNoEntry = 2000000.0f;

// Too short to give a direction: the motion of a point within a sub-step, or
// a segment, that Normalize would leave as it is.
inline bool IsStill(float length)
{
    return !Math::IsAtLeastTolerance(length);
}

// v of the given length made unit, as Normalize does it: a vector shorter
// than the tolerance is left as it is.
inline Math::Vector2D Unit(const Math::Vector2D& v, float length)
{
    if (IsStill(length))
        return v;
    return {v.x / length, v.y / length};
}

inline Math::Vector2D Unit(const Math::Vector2D& v)
{
    return Unit(v, v.Length());
}

// The left normal of a direction.
constexpr Math::Vector2D Perp(const Math::Vector2D& d)
{
    return {-d.y, d.x};
}

// One contact as a procedure finds it: one or two points sharing a normal,
// and the depth measured for it (the sink stores a negative one as 0).
struct SweptContact
{
    int pointCount = 1;
    Math::Vector2D points[2];
    Math::Vector2D normal;
    float depth = 0.0f;
};

// Where the contacts of one moving object go during one test call. Record
// applies the fraction rule (a later fraction is dropped, an earlier one
// replaces what is held, an equal one adds); RecordImmediate adds a contact at
// fraction 1 even when an earlier fraction is held. Both set the hit flag.
class ContactSink
{
public:
    virtual ~ContactSink() = default;
    virtual void Record(float fraction, const SweptContact& contact) = 0;
    virtual void RecordImmediate(const SweptContact& contact) = 0;

    // A contact was found in this call, kept or not.
    bool hit = false;
    // A leg of this call found the moving shape heading towards the fixed one.
    bool approach = false;
    // Depth an overlap contact must stay within; starts at the object's
    // collision thickness and shrinks with every overlap accepted.
    float runningMinimum = 0.0f;

protected:
    ContactSink() = default;
    ContactSink(const ContactSink&) = default;
    ContactSink& operator=(const ContactSink&) = default;
};

// The motion of the moving object within sub-step i of n: its positions at the
// start (p0) and end (p1) of the sub-step, and its motion over the spans the
// procedures take points back or forward by. Taking points back is needed in
// nearly every test; the forward motions only for contacts, so they are
// formed when asked for.
struct SubStepMotion
{
    // Where the point of the object that is at p at the end of the sub-step
    // was at its start.
    Math::Vector2D Back(const Math::Vector2D& p) const { return p1 + back.Apply(p - p1); }
    // Where the point at p at the end of the sub-step is at the end of the
    // frame.
    Math::Vector2D ToFrameEnd(const Math::Vector2D& p) const
    {
        return p1 + mover->GetMotion(endToFrameEnd).Apply(p - p1);
    }
    // The point at g at the start of the sub-step, carried forward to the end
    // of the sub-step, or to the end of the frame.
    Math::Vector2D CarryOverSubStep(const Math::Vector2D& g) const { return p0 + mover->GetMotion(dt).Apply(g - p0); }
    Math::Vector2D CarryToFrameEnd(const Math::Vector2D& g) const
    {
        return p0 + mover->GetMotion(startToFrameEnd).Apply(g - p0);
    }

    const DynamicObject* mover = nullptr;
    Math::Vector2D p0;
    Math::Vector2D p1;
    // The reverse motion over the sub-step's length dt.
    PoseTransform back;
    // dt, (n - i) dt and (n - i + 1) dt.
    float dt = 0.0f;
    float endToFrameEnd = 0.0f;
    float startToFrameEnd = 0.0f;
};

// The backward path of a point through the moving object's sub-step, as the
// moving object sees it: its unit direction (the short vector itself when it
// is still) and its length.
struct PathBack
{
    PathBack() = default;
    PathBack(const Math::Vector2D& point, const SubStepMotion& motion);

    Math::Vector2D direction;
    float travel = 0.0f;
};

// Where static segments continue one another: a segment that starts where
// another ends carries its surface on past the shared point.
class SegmentChain
{
public:
    // The far end of a segment that ends at a, or that starts at b.
    virtual bool FindBefore(const Math::Vector2D& a, Math::Vector2D& farEnd) const = 0;
    virtual bool FindAfter(const Math::Vector2D& b, Math::Vector2D& farEnd) const = 0;

protected:
    ~SegmentChain() = default;
};

// A fixed segment within one sub-step of the moving object: its unit direction
// and front normal, and the backward paths of its ends, formed once for every
// shape swept against it.
struct FixedSegment
{
    FixedSegment(const Math::LineSegment2D& segment, const SubStepMotion& motion, const SegmentChain* chain = nullptr)
        : FixedSegment(segment, chain)
    {
        SetMotion(motion);
    }
    // Without a sub-step yet: SetMotion places it in one.
    explicit FixedSegment(const Math::LineSegment2D& segment, const SegmentChain* chain = nullptr)
        : segment(segment)
        , direction(Unit(segment.Direction()))
        , normal(Perp(direction))
        , degenerate(IsStill(segment.Direction().Length()))
        , chain(chain)
    {
    }

    // The backward paths of its ends in the sub-step of the motion: all that
    // differs from one sub-step to the next.
    void SetMotion(const SubStepMotion& motion)
    {
        pathA = PathBack(segment.a, motion);
        pathB = PathBack(segment.b, motion);
    }

    Math::LineSegment2D segment;
    Math::Vector2D direction;
    Math::Vector2D normal;
    // Too short to have a direction, and so a front: it meets nothing.
    bool degenerate;
    PathBack pathA;
    PathBack pathB;
    // The segments that continue this one, when it is static; null otherwise.
    const SegmentChain* chain;
};

// A segment of the moving object: at the start and end of the sub-step, and
// at the end of the frame.
struct MovingSegment
{
    Math::LineSegment2D start;
    Math::LineSegment2D end;
    Math::LineSegment2D frameEnd;
};

// A circle of the moving object within the sub-step.
struct MovingCircle
{
    Math::Vector2D start;
    Math::Vector2D end;
    float radius = 0.0f;
    // Centre at the end of the frame, and the radius its sub-step list entry
    // was created with (segment tests measure their overlap depths with it).
    Math::Vector2D frameEnd;
    float subStepRadius = 0.0f;
    // The centres the circle-circle depths are measured from: for a swept
    // contact and for an overlap contact.
    Math::Vector2D sweptDepthCentre;
    Math::Vector2D overlapDepthCentre;
};

// The axis a fixed end's backward path is compared with (exactly 1 or -1)
// to make an immediate contact of it: the fixed segment's direction, or its
// normal.
enum class ImmediateAxis
{
    FixedDirection,
    FixedNormal,
};

// Where the depth of a moving end sliding along the fixed segment is taken
// from: the end's own position at the end of the sub-step, or the fixed
// segment's end of the same name.
enum class SlideDepth
{
    FromEnd,
    FromFixedEnd,
};

// A segment of the moving object (end geometry only; the path of its points
// comes from the motion) against a fixed circle.
void SweepSegmentAgainstCircle(const Math::LineSegment2D& end, const SubStepMotion& motion,
                               const Math::Circle2D& fixed, ContactSink& sink);

// A circle of the moving object against a fixed segment (formed with the
// circle owner's motion), including the fixed segment's ends entering the
// circle.
void SweepCircleAgainstSegment(const MovingCircle& circle, const FixedSegment& fixed, ContactSink& sink);

// A circle of the moving object against a fixed circle.
void SweepCircleAgainstCircle(const MovingCircle& circle, const Math::Circle2D& fixed, ContactSink& sink);

// A segment of the moving object against a fixed segment (formed with the
// same motion): its ends crossing the fixed segment and the fixed ends swept
// over by it, the earliest kept.
void SweepSegmentAgainstSegment(const MovingSegment& moving, const SubStepMotion& motion, const FixedSegment& fixed,
                                ImmediateAxis axis, SlideDepth slideDepth, ContactSink& sink);

} // namespace Collision2D
