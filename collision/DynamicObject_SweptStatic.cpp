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
#include <initializer_list>

namespace Collision2D {

namespace {

// The static shape as the object's sweeps see it: a segment's direction and
// normal are formed once, its ends' paths in each sub-step (InSubStep).
FixedSegment Fixed(const Math::LineSegment2D& segment, const SegmentChain* chain)
{
    return FixedSegment(segment, chain);
}

Math::Circle2D Fixed(const Math::Circle2D& circle, const SegmentChain*)
{
    return circle;
}

const FixedSegment& InSubStep(FixedSegment& fixed, const SubStepMotion& motion)
{
    fixed.SetMotion(motion);
    return fixed;
}

const Math::Circle2D& InSubStep(const Math::Circle2D& circle, const SubStepMotion&)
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

// Squared distance from p to the segment.
float SquaredDistance(const Math::Vector2D& p, const Math::LineSegment2D& segment)
{
    const Math::Vector2D along = segment.Direction();
    const float length = Math::Dot(along, along);
    const float t = length > 0.0f ? std::clamp(Math::Dot(p - segment.a, along) / length, 0.0f, 1.0f) : 0.0f;
    const Math::Vector2D apart = p - (segment.a + along * t);
    return Math::Dot(apart, apart);
}

// Squared distance between two segments: 0 when they cross or touch.
float SquaredDistance(const Math::LineSegment2D& s, const Math::LineSegment2D& t)
{
    const auto straddles = [](const Math::LineSegment2D& line, const Math::LineSegment2D& other) {
        const float a = Math::Cross(line.Direction(), other.a - line.a);
        const float b = Math::Cross(line.Direction(), other.b - line.a);
        return (a <= 0.0f && b >= 0.0f) || (a >= 0.0f && b <= 0.0f);
    };
    if (straddles(s, t) && straddles(t, s))
        return 0.0f;
    return std::min({SquaredDistance(s.a, t), SquaredDistance(s.b, t), SquaredDistance(t.a, s),
                     SquaredDistance(t.b, s)});
}

// Where a static shape lies, for passing over the sub-steps and shapes of the
// object it cannot meet. Only segments are passed over.
class StaticCull
{
public:
    StaticCull(const SubStepPoses& poses, const Math::LineSegment2D& segment)
        : poses_(poses)
        , segment_(segment)
        , normal_(Perp(Unit(segment.Direction())))
        , active_(!poses.stepReaches.empty())
        , left_(std::min(segment.a.x, segment.b.x))
        , right_(std::max(segment.a.x, segment.b.x))
        , bottom_(std::min(segment.a.y, segment.b.y))
        , top_(std::max(segment.a.y, segment.b.y))
    {
    }

    StaticCull(const SubStepPoses& poses, const Math::Circle2D&)
        : poses_(poses)
    {
    }

    // Nothing of the object can meet the static in sub-step i.
    bool PassesOver(std::int32_t i) const { return active_ && Outside(poses_.stepReaches[Step(i)]); }

    // Nothing of the object can meet it in any sub-step: every placement of
    // every shape lies beyond the reach on one side of the static's line,
    // which passes over each shape in each sub-step (PassesOverSegment,
    // PassesOverCircle) for the same comparisons of the same sides.
    bool PassesOverAll(const DynamicObject& object) const
    {
        if (!active_)
            return false;
        const auto placements = static_cast<std::size_t>(poses_.steps) + 1;
        std::int32_t side = 0;
        // The side of the first point sets the one every other point must lie on.
        const auto beyond = [&](float distance, float reach) {
            const std::int32_t here = distance > reach ? 1 : distance < -reach ? -1 : 0;
            if (side == 0)
                side = here;
            return here != 0 && here == side;
        };
        const float segmentReach = poses_.reachGrow + 0.0f;
        for (std::size_t k = 0; k < poses_.segmentCount; ++k) {
            for (std::size_t i = 0; i < placements; ++i) {
                const Math::LineSegment2D& placed = poses_.segments[i * poses_.segmentCount + k];
                if (!beyond(Side(placed.a), segmentReach) || !beyond(Side(placed.b), segmentReach))
                    return false;
            }
        }
        for (std::size_t k = 0; k < poses_.circleCount; ++k) {
            const float reach = poses_.reachGrow + std::fabs(object.frameCircles[k]->radius);
            for (std::size_t i = 0; i < placements; ++i) {
                if (!beyond(Side(poses_.centres[i * poses_.circleCount + k]), reach))
                    return false;
            }
        }
        return true;
    }

    // Segment k, or circle k, cannot meet it in sub-step i: the static lies
    // beyond the shape's box, or the shape's start and end lie beyond the
    // reach on one side of the static's line.
    bool PassesOverSegment(std::int32_t i, std::size_t k) const
    {
        if (!active_)
            return false;
        if (Outside(poses_.shapeReaches[Step(i) * Shapes() + k]))
            return true;
        const Math::LineSegment2D& start = poses_.Segment(i - 1, k);
        const Math::LineSegment2D& end = poses_.Segment(i, k);
        return Beyond({Side(start.a), Side(start.b), Side(end.a), Side(end.b)}, 0.0f);
    }
    bool PassesOverCircle(std::int32_t i, std::size_t k, float radius) const
    {
        if (!active_)
            return false;
        if (Outside(poses_.shapeReaches[Step(i) * Shapes() + poses_.segmentCount + k]))
            return true;
        const Math::LineSegment2D path(poses_.Centre(i - 1, k), poses_.Centre(i, k));
        if (Beyond({Side(path.a), Side(path.b)}, std::fabs(radius)))
            return true;
        if (!(radius > 0.0f))
            return false;
        const float reach = poses_.circleReaches[Step(i) * poses_.circleCount + k];
        const float limit = reach * reach;
        // The path's end within reach settles it: its distance is one of
        // those the segments' distance is the least of.
        if (SquaredDistance(path.b, segment_) <= limit)
            return false;
        return SquaredDistance(segment_, path) > limit;
    }

private:
    static std::size_t Step(std::int32_t i) { return static_cast<std::size_t>(i) - 1; }
    std::size_t Shapes() const { return poses_.segmentCount + poses_.circleCount; }
    bool Outside(const KelRect& reach) const
    {
        return right_ < reach.left || left_ > reach.right || top_ < reach.bottom || bottom_ > reach.top;
    }
    // Distance of p in front of the static's line.
    float Side(const Math::Vector2D& p) const { return Math::Dot(p - segment_.a, normal_); }
    // Every side, widened by the radius, lies beyond the reach in front of the
    // line, or every one behind it. A NaN passes over nothing.
    bool Beyond(std::initializer_list<float> sides, float radius) const
    {
        const float reach = poses_.reachGrow + radius;
        bool front = true;
        bool behind = true;
        for (const float side : sides) {
            front = front && side > reach;
            behind = behind && side < -reach;
        }
        return front || behind;
    }

    const SubStepPoses& poses_;
    Math::LineSegment2D segment_;
    Math::Vector2D normal_;
    bool active_ = false;
    float left_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
    float top_ = 0.0f;
};

// The object's segments, then its circles, through its sub-steps until the
// first sub-step with a contact, all into one record. On a contact the record
// gets the object's pose at the time of the earliest one; true then. A
// sub-step or shape that cannot meet the static is passed over, and the
// sub-step lists are left as the sweeps of the last sub-step run leave them.
template <typename StaticGeometry>
bool SweepAgainstStatic(DynamicObject& object, const StaticGeometry& geometry, const SegmentChain* chain,
                        ContactRecord& record)
{
    const std::int32_t n = object.interpolationSteps;
    if (n < 1 || !object.currentFrame)
        return false;
    const float dt = 1.0f / static_cast<float>(n);
    StaticRecordSink sink(record, object.collisionThickness);
    // Each sub-step starts at the pose the one before ended at. The poses and
    // shapes are the same for every static the object meets this frame.
    const SubStepPoses& poses = object.GetStaticSubStepPoses();
    const StaticCull cull(poses, geometry);
    if (cull.PassesOverAll(object)) {
        object.LeaveSubStep(n);
        return false;
    }
    auto fixedShape = Fixed(geometry, chain);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (cull.PassesOver(i))
            continue;
        // Shapes k of the object: its segments, then its circles. Most
        // sub-steps pass over every shape, so nothing of the sub-step is
        // formed before the first shape to sweep is known.
        const std::size_t shapeCount = poses.segmentCount + poses.circleCount;
        const auto passesOver = [&](std::size_t k) {
            if (k < poses.segmentCount)
                return cull.PassesOverSegment(i, k);
            const std::size_t c = k - poses.segmentCount;
            return cull.PassesOverCircle(i, c, object.frameCircles[c]->radius);
        };
        std::size_t first = 0;
        while (first < shapeCount && passesOver(first))
            ++first;
        if (first == shapeCount)
            continue;
        const SubStep step(dt, static_cast<float>(i));
        SubStepShapes shapes(object, step, poses);
        // The motion and the static as the sub-step sees them.
        const SubStepMotion motion = shapes.Motion(shapes.EndPosition(), n);
        const auto& fixed = InSubStep(fixedShape, motion);
        for (std::size_t k = first; k < shapeCount; ++k) {
            if (k != first && passesOver(k))
                continue;
            if (k < poses.segmentCount) {
                sink.own = ShapeKind::LineSegment;
                sink.ownId = SegmentUserId(object, k);
                Sweep(shapes.Segment(k), motion, fixed, sink);
            } else {
                const std::size_t c = k - poses.segmentCount;
                sink.own = ShapeKind::Circle;
                sink.ownId = CircleUserId(object, c);
                Sweep(shapes.Circle(c), motion, fixed, sink);
            }
        }
        if (sink.hit) {
            object.LeaveSubStep(i);
            const float time = step.TimeAt(sink.fraction);
            record.contactPosition = object.GetTransformAt({}, time);
            record.contactOrientation = object.deltaOrientation * time + object.oldOrientation;
            return true;
        }
    }
    object.LeaveSubStep(n);
    return false;
}

// Turns of at most this many radians in a frame get a reach box; the grown
// terms bound how far a turning motion carries a static end point relative
// to the object (1 / (1 - turn) <= 1 + 2 turn up to this).
constexpr double kMaximumReachTurn = 0.5;
// Room for the tolerances of the classifications, absolute, and for the
// rounding of the coordinates: a sweep rounds a few dozen values of their
// size at most, each by half a unit in the last place (2^-24 of it), well
// within this share of the largest coordinate.
constexpr double kReachRoom = 1.0;
constexpr double kReachRelativeRoom = 1e-5;

// Squares of float differences cannot overflow a double.
double Distance(const Math::Vector2D& p, const Math::Vector2D& from)
{
    const double x = double{p.x} - from.x;
    const double y = double{p.y} - from.y;
    return std::sqrt(x * x + y * y);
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

// How far beyond a shape of the object a static segment may still meet it in
// a sub-step, the frame's turn in radians and the room for tolerances and
// rounding within that grow.
struct StaticReach
{
    double grow = 0.0;
    double turn = 0.0;
    double room = 0.0;
};

// False when no reach is known.
bool FindStaticReach(const DynamicObject& object, StaticReach& reach)
{
    ReachBox box;
    if (object.interpolationSteps < 1 || !object.currentFrame)
        return false;
    const double turn = std::abs(double{object.deltaOrientation}) * Math::kDegreesToRadians;
    if (!(turn <= kMaximumReachTurn))
        return false;
    // Every shape of every sub-step lies in the box of the shapes at the old
    // pose (where the first sub-step starts) and at the poses of times 0 and
    // 1, grown by how far a turning point leaves its chord (r turn^2 / 8).
    double shapes = 0.0;
    const Math::Vector2D origin;
    const Math::Vector2D& oldPosition = object.oldPosition;
    const Math::Vector2D& deltaPosition = object.deltaPosition;
    const double start = double{object.oldOrientation} * Math::kDegreesToRadians;
    const double end = start + double{object.deltaOrientation} * Math::kDegreesToRadians;
    const double cosines[2] = {std::cos(start), std::cos(end)};
    const double sines[2] = {std::sin(start), std::sin(end)};
    const auto place = [&](const Math::Vector2D& p, double radius) {
        for (const int t : {0, 1}) {
            const double c = cosines[t];
            const double s = sines[t];
            box.Add(c * p.x - s * p.y + oldPosition.x + t * double{deltaPosition.x},
                    s * p.x + c * p.y + oldPosition.y + t * double{deltaPosition.y}, radius);
        }
    };
    for (std::size_t k = 0; k < SegmentCount(object); ++k) {
        for (const Math::Vector2D* p : {&object.frameLineSegments[k]->a, &object.frameLineSegments[k]->b}) {
            shapes = std::max(shapes, Distance(*p, origin));
            place(*p, 0.0);
        }
        for (const Math::Vector2D* p : {&object.oldLineSegments[k].a, &object.oldLineSegments[k].b})
            box.Add(p->x, p->y);
    }
    for (std::size_t k = 0; k < CircleCount(object); ++k) {
        const double radius = object.frameCircles[k]->radius;
        shapes = std::max(shapes, Distance(object.frameCircles[k]->center, origin) + radius);
        place(object.frameCircles[k]->center, radius);
        box.Add(object.oldCircles[k].center.x, object.oldCircles[k].center.y, object.oldCircles[k].radius);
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
    reach.turn = turn;
    reach.room = kReachRoom + kReachRelativeRoom * extent;
    reach.grow = std::max(double{object.collisionThickness}, 0.0) + shapes * turn * turn / 8.0
               + (travel + turn * farthest) * (1.0 + 2.0 * turn) / object.interpolationSteps + reach.room;
    return std::isfinite(reach.grow) && std::isfinite(extent) && reach.grow + extent <= 1e30;
}

// How far from a circle's centre path [start, end] in sub-step i a static
// segment may lie and still meet the circle (of positive radius r), for a
// sub-step turn of stepTurn radians. The circle's own sweep meets only what
// comes within r of the path, or within r plus its length where a short
// static lies on the lead's line; an overlap deeper than r (at most the
// thickness) reaches past it by the rest. A static end g meets the circle
// at the start along its backward path, which the motion's back turn tilts
// from the path's reverse by at most stepTurn |g - end|, where |g - end| is
// bounded by (r + length + 2 miss) / (1 - stepTurn), the miss being how far
// the back motion takes the end centre from the start centre (the first
// sub-step starts at the old-pose entries).
double CircleReach(const DynamicObject& object, const SubStepPoses& poses, std::int32_t i, std::size_t k,
                   double stepTurn, double room)
{
    const double r = object.frameCircles[k]->radius;
    const Math::Vector2D& start = poses.Centre(i - 1, k);
    const Math::Vector2D& end = poses.Centre(i, k);
    const Math::Vector2D p1 = poses.ends[static_cast<std::size_t>(i)].Apply({});
    const double length = Distance(end, start);
    const double miss = Distance(p1 + poses.back.Apply(end - p1), start);
    return r + std::max(double{object.collisionThickness} - 2.0 * r, 0.0) + length
         + stepTurn * (r + length + 2.0 * miss) / (1.0 - stepTurn) + miss + room;
}

} // namespace

bool DynamicObject::GetStaticSegmentReach(KelRect& reach) const
{
    if (interpolationSteps < 1 || !currentFrame)
        return false;
    const SubStepPoses& poses = GetStaticSubStepPoses();
    if (poses.stepReaches.empty())
        return false;
    reach = poses.frameReach;
    return true;
}

void DynamicObject::FormSubStepReaches(SubStepPoses& poses) const
{
    poses.shapeReaches.clear();
    poses.stepReaches.clear();
    poses.circleReaches.clear();
    StaticReach found;
    if (!FindStaticReach(*this, found))
        return;
    // Within a sub-step the sweeps take a shape straight from its start to its
    // end, so the box of the two holds it; the frame's grow, or a circle's
    // own reach, bounds how far beyond it a static still meets it (the room
    // covers the rounding of these boxes to floats).
    const float g = static_cast<float>(found.grow);
    poses.reachGrow = g;
    const auto steps = static_cast<std::size_t>(poses.steps);
    const std::size_t shapes = poses.segmentCount + poses.circleCount;
    poses.shapeReaches.resize(steps * shapes);
    poses.stepReaches.resize(steps);
    poses.circleReaches.resize(steps * poses.circleCount);
    const double stepTurn = found.turn / poses.steps;
    const auto box = [](float x0, float x1, float x2, float x3, float y0, float y1, float y2, float y3, float grown) {
        return KelRect(std::max({y0, y1, y2, y3}) + grown, std::min({x0, x1, x2, x3}) - grown,
                       std::max({x0, x1, x2, x3}) + grown, std::min({y0, y1, y2, y3}) - grown);
    };
    const auto unite = [](KelRect& united, const KelRect& r) {
        united = KelRect(std::max(united.top, r.top), std::min(united.left, r.left), std::max(united.right, r.right),
                         std::min(united.bottom, r.bottom));
    };
    const KelRect none(-HUGE_VALF, HUGE_VALF, -HUGE_VALF, HUGE_VALF);
    // A static beyond every sub-step's reach is passed over in all of them.
    poses.frameReach = none;
    for (std::int32_t i = 1; i <= poses.steps; ++i) {
        KelRect* shape = &poses.shapeReaches[static_cast<std::size_t>(i - 1) * shapes];
        for (std::size_t k = 0; k < poses.segmentCount; ++k, ++shape) {
            const Math::LineSegment2D& s = poses.Segment(i - 1, k);
            const Math::LineSegment2D& e = poses.Segment(i, k);
            *shape = box(s.a.x, s.b.x, e.a.x, e.b.x, s.a.y, s.b.y, e.a.y, e.b.y, g);
        }
        for (std::size_t k = 0; k < poses.circleCount; ++k, ++shape) {
            const Math::Vector2D& s = poses.Centre(i - 1, k);
            const Math::Vector2D& e = poses.Centre(i, k);
            const float radius = frameCircles[k]->radius;
            // A circle without a positive radius keeps the frame's grow.
            const float reach = radius > 0.0f ? static_cast<float>(CircleReach(*this, poses, i, k, stepTurn, found.room))
                                              : std::fabs(radius) + g;
            poses.circleReaches[static_cast<std::size_t>(i - 1) * poses.circleCount + k] = reach;
            *shape = box(s.x, e.x, s.x, e.x, s.y, e.y, s.y, e.y, reach);
        }
        KelRect& step = poses.stepReaches[static_cast<std::size_t>(i - 1)];
        step = none;
        for (const KelRect* r = shape - shapes; r != shape; ++r)
            unite(step, *r);
        unite(poses.frameReach, step);
    }
}

void DynamicObject::LeaveContactFreeSweep()
{
    LeaveSubStep(interpolationSteps);
}

void DynamicObject::LeaveSubStep(std::int32_t i)
{
    if (interpolationSteps < 1 || !currentFrame)
        return;
    const SubStepPoses& poses = GetSubStepPoses();
    subStepPosition = poses.ends[static_cast<std::size_t>(i)].Apply({});
    for (std::size_t k = 0; k < poses.segmentCount; ++k)
        subStepLineSegments[k] = poses.Segment(i, k);
    for (std::size_t k = 0; k < poses.circleCount; ++k)
        subStepCircles[k].center = poses.Centre(i, k);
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
