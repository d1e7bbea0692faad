#include "collision/SweptGeometry.h"

#include "math/Classification.h"
#include "math/Line2D.h"
#include "math/Ray2D.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

using namespace Math::Classification;
using Math::Vector2D;

PathBack::PathBack(const Vector2D& point, const SubStepMotion& motion)
{
    const Vector2D back = motion.Back(point) - point;
    travel = back.Length();
    direction = Unit(back, travel);
}

namespace {

// The depth of a contact: how far the point of the moving shape that made it
// gets behind the contact point by the end of the frame, along the normal.
float DepthAtFrameEnd(const Vector2D& frameEnd, const Vector2D& point, const Vector2D& normal)
{
    return Math::Dot(frameEnd - point, -normal);
}

SweptContact OnePoint(const Vector2D& point, const Vector2D& normal, float depth)
{
    SweptContact contact;
    contact.points[0] = point;
    contact.normal = normal;
    contact.depth = depth;
    return contact;
}

SweptContact TwoPoints(const Vector2D& first, const Vector2D& second, const Vector2D& normal, float depth)
{
    SweptContact contact = OnePoint(first, normal, depth);
    contact.pointCount = 2;
    contact.points[1] = second;
    return contact;
}

// Overlap contacts: accepted only within the running minimum, which then
// becomes their depth. The circle procedures compare strictly, the segment
// sweep inclusively.
void RecordOverlapBelow(ContactSink& sink, float overlap, const SweptContact& contact)
{
    if (!(overlap < sink.runningMinimum))
        return;
    sink.runningMinimum = overlap;
    sink.Record(0.0f, contact);
}

void RecordOverlapWithin(ContactSink& sink, float overlap, const SweptContact& contact)
{
    if (!(overlap <= sink.runningMinimum))
        return;
    sink.runningMinimum = overlap;
    sink.Record(0.0f, contact);
}

// The first point of the ray against the circle, when it meets it.
bool FirstHit(const Vector2D& origin, const Vector2D& direction, const Math::Circle2D& circle, Vector2D& point)
{
    Vector2D points[2];
    if (Math::Ray2D(origin, direction).ClassifyToCircle(circle, points) == kNone)
        return false;
    point = points[0];
    return true;
}

// Only a single crossing point counts (result 14), not two.
bool SingleHit(const Vector2D& origin, const Vector2D& direction, const Math::Circle2D& circle, Vector2D& point)
{
    Vector2D points[2];
    if (Math::Ray2D(origin, direction).ClassifyToCircle(circle, points) != kOneIntersection)
        return false;
    point = points[0];
    return true;
}

// Where a still point inside (or on) a circle leaves it along the way out
// from the centre through the point; `fallback` when the point is the centre.
Vector2D ExitFromCentre(const Math::Circle2D& circle, const Vector2D& point, const Vector2D& fallback)
{
    const Vector2D out = point - circle.center;
    const float length = out.Length();
    const Vector2D direction = IsStill(length) ? fallback : Unit(out, length);
    return circle.center + direction * circle.radius;
}

// ---- A moving segment against a fixed circle -------------------------------

// The entry of one end of the moving segment into the circle within the
// sub-step: its distance from where the end started, and where it entered.
struct EndEntry
{
    float distance = kNoEntry;
    float travel = 0.0f;
    Vector2D point;
    // The end did not move: it can only give an overlap contact.
    bool still = false;
};

EndEntry EnterCircle(const Vector2D& end, const Vector2D& frontNormal, const SubStepMotion& motion,
                     const Math::Circle2D& circle, ContactSink& sink)
{
    EndEntry entry;
    const int side = end.ClassifyToCircle(circle);
    if (side == kOutside)
        return entry;
    const Vector2D start = motion.Back(end);
    const Vector2D back = start - end;
    entry.travel = back.Length();
    if (IsStill(entry.travel)) {
        entry.still = true;
        entry.distance = 0.0f;
        entry.point = ExitFromCentre(circle, end, -frontNormal);
        return entry;
    }
    const Vector2D direction = Unit(back, entry.travel);
    if (Math::Dot(frontNormal, direction) > 0.0f)
        return entry;
    sink.approach = true;
    if (side == kOnePoint) {
        entry.distance = entry.travel;
        entry.point = end;
    } else if (SingleHit(end, direction, circle, entry.point)) {
        entry.distance = (start - entry.point).Length();
    }
    return entry;
}

// The end that entered first (the second end on a tie) gives the contact.
void EndPointCase(const Math::LineSegment2D& end, const Vector2D& frontNormal, const SubStepMotion& motion,
                  const Math::Circle2D& circle, ContactSink& sink)
{
    const EndEntry a = EnterCircle(end.a, frontNormal, motion, circle, sink);
    const EndEntry b = EnterCircle(end.b, frontNormal, motion, circle, sink);
    const bool useA = b.distance > a.distance;
    const EndEntry& entry = useA ? a : b;
    const Vector2D& point = useA ? end.a : end.b;
    if (entry.distance == kNoEntry)
        return;
    const Vector2D normal = Unit(entry.point - circle.center);
    const SweptContact contact = OnePoint(entry.point, normal,
                                          DepthAtFrameEnd(motion.ToFrameEnd(point), entry.point, normal));
    if (!entry.still && entry.distance <= entry.travel) {
        sink.Record(entry.distance / entry.travel, contact);
        return;
    }
    RecordOverlapBelow(sink, Math::Dot(entry.point - point, normal), contact);
}

// The foot of the circle's centre lies strictly inside the segment: the face
// point nearest the centre is followed back along its path.
void FaceCase(const Vector2D& foot, const Vector2D& frontNormal, const SubStepMotion& motion,
              const Math::Circle2D& circle, ContactSink& sink)
{
    const Vector2D back = motion.Back(foot) - foot;
    const float travel = back.Length();
    const bool still = IsStill(travel);
    const Vector2D direction = Unit(back, travel);
    Vector2D exit;
    if (still) {
        exit = ExitFromCentre(circle, foot, -frontNormal);
    } else {
        if (Math::Dot(frontNormal, direction) > 0.0f)
            return;
        sink.approach = true;
        if (!SingleHit(foot, direction, circle, exit))
            return;
    }
    const float toExit = (foot - exit).Length();
    const Vector2D normal = Unit(exit - circle.center);
    const SweptContact contact = OnePoint(exit, normal, DepthAtFrameEnd(motion.ToFrameEnd(foot), exit, normal));
    if (!still && travel >= toExit) {
        sink.Record((travel - toExit) / travel, contact);
        return;
    }
    RecordOverlapBelow(sink, std::max(Math::Dot(exit - foot, normal), 0.0f), contact);
}

// The segment's line touches the circle at the end of the sub-step.
void TangentCase(const Vector2D& foot, const Vector2D& frontNormal, const SubStepMotion& motion,
                 const Math::Circle2D& circle, ContactSink& sink)
{
    const Vector2D back = motion.Back(foot) - foot;
    const float travel = back.Length();
    const Vector2D normal = Unit(foot - circle.center);
    const SweptContact contact = OnePoint(foot, normal, DepthAtFrameEnd(motion.ToFrameEnd(foot), foot, normal));
    if (IsStill(travel)) {
        RecordOverlapBelow(sink, 0.0f, contact);
        return;
    }
    if (Math::Dot(frontNormal, Unit(back, travel)) > 0.0f)
        return;
    sink.approach = true;
    sink.Record(1.0f, contact);
}

// ---- A moving circle against a fixed segment ----------------------------------

// The circle's lead point already lies behind the segment's front: an overlap
// contact as deep as the lead is behind it. True when the lead is behind the
// segment at all.
bool LeadBehindFront(const MovingCircle& circle, const Vector2D& lead, const FixedSegment& fixed, ContactSink& sink)
{
    Vector2D crossing;
    Math::LineSegment2D overlap;
    if (fixed.segment.ClassifyToRay(Math::Ray2D(lead, fixed.normal), crossing, overlap) != kOnePoint)
        return false;
    Vector2D foot;
    const Vector2D frameEndLead = circle.frameEnd - fixed.normal * circle.subStepRadius;
    const float depth = frameEndLead.DistanceToLine(fixed.segment.a, fixed.direction, foot);
    RecordOverlapBelow(sink, (lead - crossing).Length(), OnePoint(lead, fixed.normal, depth));
    return true;
}

// A fixed end of the segment entering the circle, seen in the circle's frame
// of motion.
struct FixedEndEntry
{
    float distance = kNoEntry;
    float travel = 0.0f;
    Vector2D direction;
    bool facing = false;
    bool still = false;
};

FixedEndEntry FixedEndIntoCircle(const Vector2D& end, const PathBack& path, const MovingCircle& circle,
                                 const Vector2D& normal, ContactSink& sink)
{
    FixedEndEntry entry;
    const Math::Circle2D start(circle.start, circle.radius);
    entry.travel = path.travel;
    if (IsStill(entry.travel)) {
        if (end.ClassifyToCircle(start) != kOutside) {
            entry.still = true;
            entry.distance = 0.0f;
        }
        return entry;
    }
    entry.direction = path.direction;
    entry.facing = Math::Dot(normal, entry.direction) >= 0.0f;
    if (!entry.facing)
        return entry;
    sink.approach = true;
    Vector2D first;
    if (FirstHit(end, entry.direction, start, first))
        entry.distance = (first - end).Length();
    return entry;
}

// Room on the reach within which an end of a fixed segment is checked for a
// continuing segment.
constexpr float kEndReachRoom = 1.001f;

// An end that another segment continues is a corner of the surface only for a
// circle whose centre lies over neither segment's front; over either front,
// the faces meet the circle, and a contact at the shared end would take the
// normal of a corner the surface does not have there: tilted by how deep the
// circle dips, it turns speed along the surface into speed off it.
bool FaceCoversEnd(const MovingCircle& circle, const Vector2D& end, const Vector2D& otherEnd,
                   const FixedEndEntry& entry, bool isA, const SegmentChain* chain)
{
    // Only an end within the circle's reach over the sub-step can meet it
    // (compared squared, with room for the rounding).
    const float reach = (circle.radius + entry.travel) * kEndReachRoom;
    if (!chain || Math::Dot(end - circle.start, end - circle.start) > reach * reach)
        return false;
    Vector2D farEnd;
    if (!(isA ? chain->FindBefore(end, farEnd) : chain->FindAfter(end, farEnd)))
        return false;
    const Vector2D towardCentre = circle.start - end;
    return Math::Dot(towardCentre, otherEnd - end) > 0.0f || Math::Dot(towardCentre, farEnd - end) > 0.0f;
}

void FixedEndsCase(const MovingCircle& circle, const FixedSegment& fixed, ContactSink& sink)
{
    const Vector2D& normal = fixed.normal;
    FixedEndEntry a = FixedEndIntoCircle(fixed.segment.a, fixed.pathA, circle, normal, sink);
    FixedEndEntry b = FixedEndIntoCircle(fixed.segment.b, fixed.pathB, circle, normal, sink);
    if (FaceCoversEnd(circle, fixed.segment.a, fixed.segment.b, a, true, fixed.chain))
        a = FixedEndEntry();
    if (FaceCoversEnd(circle, fixed.segment.b, fixed.segment.a, b, false, fixed.chain))
        b = FixedEndEntry();
    const bool useA = b.distance > a.distance;
    const FixedEndEntry& entry = useA ? a : b;
    const Vector2D& end = useA ? fixed.segment.a : fixed.segment.b;
    const Math::Circle2D start(circle.start, circle.radius);
    if (!entry.still && entry.distance != kNoEntry && entry.distance <= entry.travel) {
        const float fraction = entry.distance / entry.travel;
        const Vector2D centre = circle.start + (circle.end - circle.start) * fraction;
        const Vector2D contactNormal = Unit(centre - end);
        sink.Record(fraction, OnePoint(end, contactNormal,
                                       DepthAtFrameEnd(circle.frameEnd - contactNormal * circle.radius, end,
                                                       contactNormal)));
        return;
    }
    Vector2D exit;
    if (entry.still)
        exit = ExitFromCentre(start, end, normal);
    else if (!entry.facing || !SingleHit(end, -entry.direction, start, exit))
        return;
    const Vector2D contactNormal = Unit(circle.start - end);
    RecordOverlapBelow(sink, (exit - end).Length(),
                       OnePoint(end, contactNormal,
                                DepthAtFrameEnd(circle.frameEnd - contactNormal * circle.subStepRadius, end,
                                                contactNormal)));
}

// ---- A moving segment against a fixed segment ---------------------------------

// A crossing found by the segment sweep, kept until the earliest is chosen.
struct Crossing
{
    bool found = false;
    float distance = 0.0f;
    float length = 0.0f;
    // Moving end: where it crosses the fixed segment. Fixed end: where the
    // moving segment's start geometry crosses its backward path.
    Vector2D point;
};

class SegmentSweep
{
public:
    SegmentSweep(const MovingSegment& moving, const SubStepMotion& motion, const FixedSegment& fixed,
                 ImmediateAxis axis, SlideDepth slideDepth, ContactSink& sink)
        : moving_(moving)
        , motion_(motion)
        , fixed_(fixed)
        , axis_(axis)
        , slideDepth_(slideDepth)
        , sink_(sink)
        , movingNormal_(Perp(Unit(moving.start.Direction())))
    {
    }

    void Run()
    {
        const Crossing movingA = MovingEnd(moving_.start.a, moving_.end.a, moving_.frameEnd.a, fixed_.segment.a);
        const Crossing movingB = MovingEnd(moving_.start.b, moving_.end.b, moving_.frameEnd.b, fixed_.segment.b);
        const Crossing fixedB = movingA.found ? Crossing() : FixedEnd(fixed_.segment.b, fixed_.pathB, true);
        const Crossing fixedA = movingB.found ? Crossing() : FixedEnd(fixed_.segment.a, fixed_.pathA, false);
        Resolve(movingA, movingB, fixedA, fixedB);
    }

private:
    Crossing MovingEnd(const Vector2D& start, const Vector2D& end, const Vector2D& frameEnd,
                       const Vector2D& sameFixedEnd)
    {
        Crossing crossing;
        const Vector2D path = end - start;
        const float travel = path.Length();
        if (IsStill(travel)) {
            BehindFixedFront(start, frameEnd);
            return crossing;
        }
        const Vector2D direction = Unit(path, travel);
        if (!(Math::Dot(fixed_.normal, direction) <= 0.0f && Math::Dot(movingNormal_, direction) >= 0.0f))
            return crossing;
        sink_.approach = true;
        Vector2D point;
        Math::LineSegment2D overlap;
        const int code = fixed_.segment.ClassifyToRay(Math::Ray2D(start, direction), point, overlap);
        if (code == kOnePoint) {
            const float distance = (point - start).Length();
            if (travel >= distance)
                crossing = {true, distance, travel, point};
        } else if (code == kOverlapping) {
            // Sliding along the fixed segment, strictly inside it.
            if (Math::Dot(fixed_.segment.b - start, fixed_.segment.a - start) < 0.0f) {
                const Vector2D& reference = slideDepth_ == SlideDepth::FromEnd ? end : sameFixedEnd;
                sink_.RecordImmediate(
                    OnePoint(end, fixed_.normal, DepthAtFrameEnd(frameEnd, reference, fixed_.normal)));
            }
        } else {
            BehindFixedFront(start, frameEnd);
        }
        return crossing;
    }

    // A moving end that starts behind the fixed segment's front.
    void BehindFixedFront(const Vector2D& start, const Vector2D& frameEnd)
    {
        Vector2D foot;
        Math::LineSegment2D overlap;
        if (fixed_.segment.ClassifyToRay(Math::Ray2D(start, fixed_.normal), foot, overlap) != kOnePoint)
            return;
        RecordOverlapWithin(sink_, (start - foot).Length(),
                            OnePoint(foot, fixed_.normal, DepthAtFrameEnd(frameEnd, foot, fixed_.normal)));
    }

    Crossing FixedEnd(const Vector2D& end, const PathBack& path, bool isB)
    {
        Crossing crossing;
        const float travel = path.travel;
        if (!IsStill(travel)) {
            const Vector2D& direction = path.direction;
            if (Math::Dot(fixed_.normal, direction) < 0.0f)
                return crossing;
            if (Math::Dot(movingNormal_, direction) <= 0.0f) {
                sink_.approach = true;
                Vector2D point;
                Math::LineSegment2D overlap;
                const bool crosses =
                    moving_.start.ClassifyToRay(Math::Ray2D(end, direction), point, overlap) == kOnePoint;
                const float distance = crosses ? (point - end).Length() : 0.0f;
                if (crosses && distance <= travel) {
                    const float along = Math::Dot(
                        direction, axis_ == ImmediateAxis::FixedDirection ? fixed_.direction : fixed_.normal);
                    if (along != 1.0f && along != -1.0f)
                        return {true, distance, travel, point};
                    // Exactly along the axis: at the end of the sub-step, where
                    // the crossing point has arrived; its depth is the one a
                    // candidate at this end would have.
                    const Vector2D atFrameEnd = motion_.CarryToFrameEnd(point);
                    sink_.RecordImmediate(OnePoint(motion_.CarryOverSubStep(point), -movingNormal_,
                                                   DepthAtFrameEnd(atFrameEnd, end, -movingNormal_)));
                }
            }
            sink_.approach = true;
        }
        BehindMovingFront(end, isB);
        return crossing;
    }

    // A fixed end that lies behind the moving segment's front at the start
    // of the sub-step, on the side of its own end.
    void BehindMovingFront(const Vector2D& end, bool isB)
    {
        const bool beside = isB ? Math::Dot(fixed_.direction, moving_.start.b - fixed_.segment.b) < 0.0f
                                : Math::Dot(fixed_.direction, moving_.start.a - fixed_.segment.a) > 0.0f;
        if (!beside)
            return;
        Vector2D point;
        Math::LineSegment2D overlap;
        if (moving_.start.ClassifyToRay(Math::Ray2D(end, movingNormal_), point, overlap) != kOnePoint)
            return;
        RecordOverlapWithin(sink_, (point - end).Length(), FixedEndContact(end, point));
    }

    SweptContact MovingEndContact(const Crossing& crossing, const Vector2D& frameEnd) const
    {
        return OnePoint(crossing.point, fixed_.normal, DepthAtFrameEnd(frameEnd, crossing.point, fixed_.normal));
    }

    SweptContact FixedEndContact(const Vector2D& end, const Vector2D& crossingPoint) const
    {
        const Vector2D atFrameEnd = motion_.CarryToFrameEnd(crossingPoint);
        return OnePoint(end, -movingNormal_, DepthAtFrameEnd(atFrameEnd, end, -movingNormal_));
    }

    static float Fraction(const Crossing& crossing) { return crossing.distance / crossing.length; }

    static bool SameDistance(const Crossing& first, const Crossing& second)
    {
        return Math::IsWithinTolerance(first.distance, second.distance, Math::kTolerance);
    }

    // Two points at once: both take the fixed segment's normal.
    void RecordPair(const Crossing& timing, const Vector2D& first, const Vector2D& second, float depth)
    {
        sink_.Record(Fraction(timing), TwoPoints(first, second, fixed_.normal, depth));
    }

    void RecordMovingEnd(const Crossing& crossing, const Vector2D& frameEnd)
    {
        sink_.Record(Fraction(crossing), MovingEndContact(crossing, frameEnd));
    }

    void RecordFixedEnd(const Crossing& crossing, const Vector2D& end)
    {
        sink_.Record(Fraction(crossing), FixedEndContact(end, crossing.point));
    }

    void Resolve(const Crossing& movingA, const Crossing& movingB, const Crossing& fixedA, const Crossing& fixedB)
    {
        const Vector2D& frameEndA = moving_.frameEnd.a;
        const Vector2D& frameEndB = moving_.frameEnd.b;
        if (movingA.found && movingB.found) {
            if (SameDistance(movingA, movingB))
                RecordPair(movingA, movingA.point, movingB.point, MovingEndContact(movingA, frameEndA).depth);
            else if (movingB.distance > movingA.distance)
                RecordMovingEnd(movingA, frameEndA);
            else
                RecordMovingEnd(movingB, frameEndB);
        } else if (movingA.found) {
            if (!fixedA.found)
                RecordMovingEnd(movingA, frameEndA);
            else if (SameDistance(movingA, fixedA))
                RecordPair(movingA, movingA.point, fixed_.segment.a, MovingEndContact(movingA, frameEndA).depth);
            else if (fixedA.distance > movingA.distance)
                RecordMovingEnd(movingA, frameEndA);
            else
                RecordFixedEnd(fixedA, fixed_.segment.a);
        } else if (movingB.found) {
            if (!fixedB.found)
                RecordMovingEnd(movingB, frameEndB);
            else if (SameDistance(movingB, fixedB))
                RecordPair(movingB, movingB.point, fixed_.segment.b, MovingEndContact(movingB, frameEndB).depth);
            else if (movingB.distance < fixedB.distance)
                RecordMovingEnd(movingB, frameEndB);
            else
                RecordFixedEnd(fixedB, fixed_.segment.b);
        } else if (fixedA.found && fixedB.found) {
            if (SameDistance(fixedA, fixedB)) {
                const Vector2D atFrameEnd = motion_.CarryToFrameEnd(fixedA.point);
                RecordPair(fixedA, fixed_.segment.a, fixed_.segment.b,
                           DepthAtFrameEnd(atFrameEnd, fixed_.segment.a, fixed_.normal));
            } else if (fixedB.distance > fixedA.distance) {
                RecordFixedEnd(fixedA, fixed_.segment.a);
            } else {
                RecordFixedEnd(fixedB, fixed_.segment.b);
            }
        } else if (fixedA.found) {
            RecordFixedEnd(fixedA, fixed_.segment.a);
        } else if (fixedB.found) {
            RecordFixedEnd(fixedB, fixed_.segment.b);
        }
    }

    const MovingSegment& moving_;
    const SubStepMotion& motion_;
    const FixedSegment& fixed_;
    ImmediateAxis axis_;
    SlideDepth slideDepth_;
    ContactSink& sink_;
    Vector2D movingNormal_;
};

} // namespace

void SweepSegmentAgainstCircle(const Math::LineSegment2D& end, const SubStepMotion& motion,
                               const Math::Circle2D& fixed, ContactSink& sink)
{
    const Vector2D along = end.Direction();
    if (IsStill(along.Length()))
        return;
    const Vector2D direction = Unit(along);
    const Vector2D frontNormal = Perp(direction);
    Vector2D foot;
    const float distance = fixed.center.DistanceToLine(end.a, direction, foot);
    const float footSide = Math::Dot(end.a - foot, end.b - foot);
    if (fixed.radius > distance) {
        if (footSide < 0.0f)
            FaceCase(foot, frontNormal, motion, fixed, sink);
        else
            EndPointCase(end, frontNormal, motion, fixed, sink);
    } else if (fixed.radius == distance && footSide <= 0.0f) {
        TangentCase(foot, frontNormal, motion, fixed, sink);
    }
}

void SweepCircleAgainstSegment(const MovingCircle& circle, const FixedSegment& fixed, ContactSink& sink)
{
    if (fixed.degenerate)
        return;
    const Vector2D& normal = fixed.normal;
    const Vector2D lead = circle.start - normal * circle.radius;
    const Vector2D path = circle.end - circle.start;
    const float travel = path.Length();
    if (IsStill(travel)) {
        if (!LeadBehindFront(circle, lead, fixed, sink))
            FixedEndsCase(circle, fixed, sink);
        return;
    }
    const Vector2D heading = Unit(path, travel);
    if (Math::Dot(normal, heading) > 0.0f) {
        FixedEndsCase(circle, fixed, sink);
        return;
    }
    sink.approach = true;
    Vector2D crossing;
    Math::LineSegment2D overlap;
    const int code = fixed.segment.ClassifyToRay(Math::Ray2D(lead, heading), crossing, overlap);
    if (code == kOnePoint) {
        const float distance = (crossing - lead).Length();
        if (travel < distance)
            return;
        Vector2D frameEndLead = circle.frameEnd - normal * circle.radius;
        FirstHit(circle.frameEnd, -normal, Math::Circle2D(circle.frameEnd, circle.radius), frameEndLead);
        sink.Record(distance / travel, OnePoint(crossing, normal, DepthAtFrameEnd(frameEndLead, crossing, normal)));
        return;
    }
    if (code == kOverlapping) {
        const float distance = std::min((fixed.segment.a - lead).Length(), (fixed.segment.b - lead).Length());
        if (distance <= travel)
            sink.Record(distance / travel, OnePoint(lead, Unit(circle.start - lead), 0.0f));
        return;
    }
    LeadBehindFront(circle, lead, fixed, sink);
    if (code == kNone)
        FixedEndsCase(circle, fixed, sink);
}

void SweepCircleAgainstCircle(const MovingCircle& circle, const Math::Circle2D& fixed, ContactSink& sink)
{
    const float reach = fixed.radius + circle.radius;
    const Vector2D toFixed = fixed.center - circle.start;
    const float apart = toFixed.Length();
    const Vector2D path = circle.end - circle.start;
    const float travel = path.Length();
    const auto contactAt = [&](const Vector2D& centre, const Vector2D& depthCentre) {
        const Vector2D normal = Unit(centre - fixed.center);
        const Vector2D point = fixed.center + normal * fixed.radius;
        return OnePoint(point, normal, DepthAtFrameEnd(depthCentre - normal * circle.radius, point, normal));
    };
    if (IsStill(travel)) {
        if (apart <= reach)
            RecordOverlapBelow(sink, reach - apart, contactAt(circle.start, circle.overlapDepthCentre));
        return;
    }
    const Vector2D heading = Unit(path, travel);
    if (Math::Dot(Unit(toFixed, apart), heading) < 0.0f)
        return;
    sink.approach = true;
    // The nearest approach of the centre's path to the fixed centre.
    Vector2D nearest;
    const float along = circle.start.DistanceToLine2D(Math::Line2D(fixed.center, Perp(heading)), nearest);
    const float offset = (fixed.center - nearest).Length();
    if (offset > reach)
        return;
    const float half = std::sqrt(reach * reach - offset * offset);
    const float before = along - half;
    const Vector2D touching = nearest - heading * half;
    if (before >= 0.0f) {
        if (before <= travel)
            sink.Record(before / travel, contactAt(touching, circle.sweptDepthCentre));
        return;
    }
    RecordOverlapBelow(sink, reach - apart, contactAt(touching, circle.overlapDepthCentre));
}

void SweepSegmentAgainstSegment(const MovingSegment& moving, const SubStepMotion& motion, const FixedSegment& fixed,
                                ImmediateAxis axis, SlideDepth slideDepth, ContactSink& sink)
{
    if (fixed.degenerate || IsStill(moving.start.Direction().Length()))
        return;
    SegmentSweep(moving, motion, fixed, axis, slideDepth, sink).Run();
}

} // namespace Collision2D
