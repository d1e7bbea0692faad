/*
 * Runs the 2D classification routines for segments, rays, lines, circles and points against
 * expected result codes and expected out-parameter contents. Each table case wraps one call in a
 * closure that writes into an Outputs whose slots all start at kSentinel, so comparing every slot
 * also proves which outputs a call left alone. The separate tests cover the free segment
 * function's stricter collinearity, tangents that write only on contact, the parallel,
 * perpendicular and angle predicates, distances to lines, and a sweep of degenerate inputs that
 * only checks each returned code against an allowed list.
 */
#include "math/Circle2D.h"
#include "math/Classification.h"
#include "math/Line2D.h"
#include "math/LineSegment2D.h"
#include "math/Ray2D.h"
#include "math/Vector2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Math;
using namespace Math::Classification;

// Written into every out-parameter before a call: what is still there afterwards
// was not touched.
constexpr Vector2D kSentinel(-777.0f, 999.0f);

// One slot for each kind of out-parameter the calls take: a point, a pair of points, a segment and
// a ray. Expected values built from defaults keep kSentinel wherever a case expects no write.
struct Outputs
{
    Vector2D point = kSentinel;
    Vector2D points[2] = {kSentinel, kSentinel};
    LineSegment2D segment{kSentinel, kSentinel};
    Ray2D ray{kSentinel, kSentinel};
};

// Endpoints are a and b, in the order the expected overlap segments are compared.
LineSegment2D Segment(float ax, float ay, float bx, float by)
{
    return {{ax, ay}, {bx, by}};
}

// Origin then direction; the direction is kept as given, so (2, 0) stays (2, 0) in expected rays.
Ray2D MakeRay(float ox, float oy, float dx, float dy)
{
    return {{ox, oy}, {dx, dy}};
}

// A point on the line and its direction, read back later as l.point and l.direction.
Line2D MakeLine(float px, float py, float dx, float dy)
{
    return {{px, py}, {dx, dy}};
}

Circle2D MakeCircle(float cx, float cy, float r)
{
    return {{cx, cy}, r};
}

// A table row: the traced name, the call writing into Outputs and returning its code, the expected
// code, and the expected state of all slots.
struct Case
{
    std::string name;
    std::function<int(Outputs&)> call;
    int code;
    Outputs expected;
};

// Only the point slot differs from the sentinel; the pair, segment and ray must stay untouched.
Outputs WithPoint(Vector2D p)
{
    Outputs o;
    o.point = p;
    return o;
}

// The second point defaults to the sentinel, so one-intersection cases also assert that points[1]
// was not written.
Outputs WithPoints(Vector2D first, Vector2D second = kSentinel)
{
    Outputs o;
    o.points[0] = first;
    o.points[1] = second;
    return o;
}

Outputs WithSegment(LineSegment2D s)
{
    Outputs o;
    o.segment = s;
    return o;
}

Outputs WithRay(Ray2D r)
{
    Outputs o;
    o.ray = r;
    return o;
}

// Absolute tolerance of 1e-5 per component; a sentinel slot passes only if it still holds exactly
// -777, 999.
void ExpectNear(const Vector2D& actual, const Vector2D& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// The base segment runs from (0, 0) to (10, 0) on the x axis. The closure builders capture by
// value, so every returned closure outlives this function's locals.
std::vector<Case> SegmentCases()
{
    const LineSegment2D base = Segment(0, 0, 10, 0);
    auto toSegment = [base](LineSegment2D other) {
        return [base, other](Outputs& o) { return base.ClassifyToLineSegment(other, o.point, o.segment); };
    };
    auto toRay = [](LineSegment2D s, Ray2D r) {
        return [s, r](Outputs& o) { return s.ClassifyToRay(r, o.point, o.segment); };
    };
    auto toLine = [](LineSegment2D s, Line2D l) {
        return [s, l](Outputs& o) { return s.ClassifyToLine(l, o.point); };
    };
    // Ray from the origin along +x: segments at negative x lie behind it.
    const Ray2D xAxis = MakeRay(0, 0, 1, 0);
    // Line along the x axis through (-5, 0); any segment with y = 0 lies on it.
    const Line2D horizontal = MakeLine(-5, 0, 1, 0);
    return {
        {"crossing", toSegment(Segment(5, -5, 5, 5)), kOnePoint, WithPoint({5, 0})},
        {"past the end", toSegment(Segment(11, -5, 11, 5)), kNone, {}},
        {"parallel", toSegment(Segment(0, 0.5f, 10, 0.5f)), kParallel, {}},
        {"nearly collinear", toSegment(Segment(0, 0.05f, 10, 0.05f)), kOverlapping,
         WithSegment(Segment(0, 0, 10, 0))},
        {"longer overlap", toSegment(Segment(5, 0, 20, 0)), kOverlapping,
         WithSegment(Segment(10, 0, 5, 0))},
        {"collinear apart", toSegment(Segment(20, 0, 30, 0)), kCollinearApart, {}},
        {"shorter inside", toSegment(Segment(8, 0, 2, 0)), kOverlapping, WithSegment(Segment(8, 0, 2, 0))},
        {"opposite overlap", toSegment(Segment(20, 0, 5, 0)), kOverlapping, WithSegment(Segment(10, 0, 5, 0))},
        {"reverse call",
         [](Outputs& o) { return Segment(5, 0, 20, 0).ClassifyToLineSegment(Segment(0, 0, 10, 0), o.point, o.segment); },
         kOverlapping, WithSegment(Segment(10, 0, 5, 0))},
        // A segment shorter than the tolerance meets the other as a point.
        {"zero-length segment far off the other",
         [base](Outputs& o) { return Segment(5, 100, 5, 100).ClassifyToLineSegment(base, o.point, o.segment); }, kNone,
         {}},
        {"zero-length segment on the other",
         [base](Outputs& o) { return Segment(5, 0, 5, 0.0001f).ClassifyToLineSegment(base, o.point, o.segment); },
         kOnePoint, WithPoint({5, 0})},

        {"segment crosses ray", toRay(Segment(3, -5, 3, 5), xAxis), kOnePoint, WithPoint({3, 0})},
        {"segment behind ray", toRay(Segment(-3, -5, -3, 5), xAxis), kNone, {}},
        {"segment beside ray", toRay(Segment(0, 1, 5, 1), xAxis), kParallel, {}},
        {"segment on ray", toRay(Segment(2, 0, 4, 0), xAxis), kOverlapping, WithSegment(Segment(2, 0, 4, 0))},
        {"segment over ray origin", toRay(Segment(2, 0, -3, 0), xAxis), kOverlapping,
         WithSegment(Segment(2, 0, 0, 0))},
        {"segment over ray origin, reversed", toRay(Segment(-3, 0, 2, 0), xAxis), kOverlapping,
         WithSegment(Segment(2, 0, 0, 0))},
        {"segment ends at origin", toRay(Segment(0, 0, -3, 0), xAxis), kOnePoint, WithPoint({0, 0})},
        {"segment before origin", toRay(Segment(-5, 0, -1, 0), xAxis), kCollinearApart, {}},
        {"segment up to origin", toRay(Segment(-5, 0, 0, 0), xAxis), kOnePoint, WithPoint({0, 0})},

        {"segment crosses line", toLine(Segment(0, -5, 0, 5), horizontal), kOnePoint, WithPoint({0, 0})},
        {"segment short of line", toLine(Segment(0, 1, 0, 5), horizontal), kNone, {}},
        {"segment beside line", toLine(Segment(0, 1, 5, 1), horizontal), kParallel, {}},
        {"segment on line", toLine(Segment(1, 0, 5, 0), horizontal), kOverlapping, {}},
    };
}

// Circle of radius 5 at the origin. For example, "crossing" against the circle at (8, 0) with
// radius 5 meets at x = 4, y = ±3, since 4² + 3² = 25 and (4 − 8)² + 3² = 25; the expected order
// puts +3 first.
std::vector<Case> CircleCases()
{
    const Circle2D five = MakeCircle(0, 0, 5);
    // Segment-to-circle: the first intersection goes to points[0], and a second, if any, to
    // points[1].
    auto segment = [five](LineSegment2D s) {
        return [five, s](Outputs& o) { return s.ClassifyToCircle(five, o.points); };
    };
    // The same test called from the circle, expected to give the same code and points as the
    // segment call.
    auto circleToSegment = [five](LineSegment2D s) {
        return [five, s](Outputs& o) { return five.ClassifyToLineSegment(s, o.points); };
    };
    // A ray meeting the circle at a single tangent point is expected to return kOneIntersection,
    // while segments and lines use kTangent for the same touch at (0, 5).
    auto ray = [five](Ray2D r) { return [five, r](Outputs& o) { return r.ClassifyToCircle(five, o.points); }; };
    auto line = [five](Line2D l) { return [five, l](Outputs& o) { return l.ClassifyToCircle(five, o.points); }; };
    auto circles = [](Circle2D a, Circle2D b) {
        return [a, b](Outputs& o) { return a.ClassifyToCircle(b, o.points); };
    };
    // The point test takes no out-parameter, so the closure ignores Outputs and every slot must
    // keep the sentinel.
    auto point = [five](Vector2D p) { return [five, p](Outputs&) { return p.ClassifyToCircle(five); }; };
    return {
        {"segment through", segment(Segment(-10, 0, 10, 0)), kTwoIntersections, WithPoints({-5, 0}, {5, 0})},
        {"segment from centre", segment(Segment(0, 0, 10, 0)), kOneIntersection, WithPoints({5, 0})},
        {"segment into circle", segment(Segment(10, 0, 0, 0)), kOneIntersection, WithPoints({5, 0})},
        {"segment tangent", segment(Segment(-10, 5, 10, 5)), kTangent, WithPoints({0, 5})},
        {"segment tangent beyond end", segment(Segment(1, 5, 10, 5)), kNone, {}},
        {"segment inside", segment(Segment(-1, 0, 1, 0)), kNone, {}},
        {"segment apart", segment(Segment(-10, 6, 10, 6)), kNone, {}},
        {"circle to segment", circleToSegment(Segment(-10, 0, 10, 0)), kTwoIntersections,
         WithPoints({-5, 0}, {5, 0})},

        {"ray tangent", ray(MakeRay(-10, 5, 1, 0)), kOneIntersection, WithPoints({0, 5})},
        {"ray through", ray(MakeRay(-10, 0, 1, 0)), kTwoIntersections, WithPoints({-5, 0}, {5, 0})},
        {"ray from centre", ray(MakeRay(0, 0, 1, 0)), kOneIntersection, WithPoints({5, 0})},
        {"ray away", ray(MakeRay(10, 0, 1, 0)), kNone, {}},
        {"ray tangent behind", ray(MakeRay(1, 5, 1, 0)), kNone, {}},

        {"line tangent", line(MakeLine(-10, 5, 1, 0)), kTangent, WithPoints({0, 5})},
        {"line through", line(MakeLine(-10, 0, 1, 0)), kOnePoint, WithPoints({-5, 0}, {5, 0})},
        {"line apart", line(MakeLine(-10, 6, 1, 0)), kNone, {}},

        {"touching inside", circles(five, MakeCircle(3, 0, 2)), kTouchingInside, WithPoints({5, 0})},
        {"touching outside", circles(five, MakeCircle(7, 0, 2)), kTouchingOutside, WithPoints({5, 0})},
        {"other inside", circles(five, MakeCircle(1, 0, 1)), kContainsOther, {}},
        {"this inside", circles(MakeCircle(1, 0, 1), five), kInside, {}},
        {"coincident", circles(five, five), kOverlapping, {}},
        {"apart", circles(MakeCircle(0, 0, 1), MakeCircle(5, 0, 1)), kOutside, {}},
        {"crossing", circles(five, MakeCircle(8, 0, 5)), kTwoIntersections, WithPoints({4, 3}, {4, -3})},
        {"crossing upward", circles(five, MakeCircle(0, 8, 5)), kTwoIntersections, WithPoints({-3, 4}, {3, 4})},
        // Centres 2^-12 apart: every step of the arithmetic is exact in float.
        {"crossing, centres closer than the tolerance", circles(MakeCircle(0, 0, 0.5f), MakeCircle(0x1p-12f, 0, 0.5f)),
         kTwoIntersections, WithPoints({0x1p-13f, 0.5f}, {0x1p-13f, -0.5f})},

        {"point on", point({5, 0}), kOnePoint, {}},
        {"point outside", point({6, 0}), kOutside, {}},
        {"point inside", point({1, 0}), kInside, {}},
    };
}

// Ray pairs may write a point, a segment or a ray. A collinear ray pointing the same way yields
// the ray that starts further ahead, unchanged, whichever of the two makes the call.
std::vector<Case> RayAndLineCases()
{
    // Argument order matters only for the code and slots checked; "same way, this ahead" swaps the
    // rays of "other ahead" and expects the same output ray.
    auto rays = [](Ray2D a, Ray2D b) {
        return [a, b](Outputs& o) { return a.ClassifyToRay(b, o.point, o.segment, o.ray); };
    };
    auto lines = [](Line2D a, Line2D b) { return [a, b](Outputs& o) { return a.ClassifyToLine(b, o.point); }; };
    auto lineRay = [](Line2D l, Ray2D r) { return [l, r](Outputs& o) { return l.ClassifyToRay(r, o.point); }; };
    const Ray2D xAxis = MakeRay(0, 0, 1, 0);
    // Line along the x axis through the origin, shared by the line-line and line-ray cases.
    const Line2D horizontal = MakeLine(0, 0, 1, 0);
    return {
        {"same way, other ahead", rays(xAxis, MakeRay(5, 0, 2, 0)), kRayInsideRay, WithRay(MakeRay(5, 0, 2, 0))},
        {"same way, this ahead", rays(MakeRay(5, 0, 2, 0), xAxis), kRayInsideRay, WithRay(MakeRay(5, 0, 2, 0))},
        {"facing each other", rays(xAxis, MakeRay(5, 0, -1, 0)), kRaysOverlapSegment,
         WithSegment(Segment(0, 0, 5, 0))},
        {"back to back", rays(MakeRay(0, 0, -1, 0), MakeRay(5, 0, 1, 0)), kCollinearApart, {}},
        {"shared origin", rays(MakeRay(0, 0, -1, 0), xAxis), kOnePoint, WithPoint({0, 0})},
        {"rays cross", rays(xAxis, MakeRay(5, -5, 0, 1)), kOnePoint, WithPoint({5, 0})},
        {"rays miss", rays(xAxis, MakeRay(5, 5, 0, 1)), kNone, {}},
        {"rays parallel", rays(xAxis, MakeRay(0, 1, 1, 0)), kParallel, {}},

        {"lines cross", lines(MakeLine(0, 0, 1, 1), MakeLine(0, 2, 1, -1)), kOnePoint, WithPoint({1, 1})},
        {"lines parallel", lines(horizontal, MakeLine(0, 1, 2, 0)), kParallel, {}},
        {"lines coincide", lines(horizontal, MakeLine(3, 0, -2, 0)), kOverlapping, {}},

        {"ray crosses line", lineRay(horizontal, MakeRay(0, -1, 0, 1)), kOnePoint, WithPoint({0, 0})},
        {"ray leaves line", lineRay(horizontal, MakeRay(0, -1, 0, -1)), kNone, {}},
        {"ray beside line", lineRay(horizontal, MakeRay(0, 1, 1, 0)), kParallel, {}},
        {"ray on line", lineRay(horizontal, MakeRay(5, 0, -1, 0)), kOverlapping, {}},
    };
}

// Joins the three tables through an initializer list of function pointers, then checks every slot
// for each case. A stray write to a slot a case does not expect therefore fails as a mismatch
// against the sentinel.
TEST(Classification, TableOfCases)
{
    std::vector<Case> cases = SegmentCases();
    // Each builder is called once, and its cases are appended after the segment cases.
    for (auto* more : {&CircleCases, &RayAndLineCases}) {
        std::vector<Case> extra = more();
        cases.insert(cases.end(), extra.begin(), extra.end());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outputs out;
        EXPECT_EQ(c.call(out), c.code);
        ExpectNear(out.point, c.expected.point, "point");
        ExpectNear(out.points[0], c.expected.points[0], "first point");
        ExpectNear(out.points[1], c.expected.points[1], "second point");
        ExpectNear(out.segment.a, c.expected.segment.a, "segment a");
        ExpectNear(out.segment.b, c.expected.segment.b, "segment b");
        ExpectNear(out.ray.origin, c.expected.ray.origin, "ray origin");
        ExpectNear(out.ray.direction, c.expected.ray.direction, "ray direction");
    }
}

// The member call takes a segment 0.05 off the base as overlapping, while ClassifyLineSegments
// calls the same pair parallel. The free function has no out-parameters, so only codes are
// compared.
TEST(Classification, FreeSegmentTestIsStricter)
{
    const LineSegment2D base = Segment(0, 0, 10, 0);
    const LineSegment2D nearly = Segment(0, 0.05f, 10, 0.05f);
    Vector2D point;
    LineSegment2D overlap;
    // The member result also writes into point and overlap, which are declared here but never
    // checked.
    EXPECT_EQ(base.ClassifyToLineSegment(nearly, point, overlap), kOverlapping);
    EXPECT_EQ(ClassifyLineSegments(base, nearly), kParallel);

    struct FreeCase
    {
        LineSegment2D other;
        int code;
    };
    // The same geometry as the member table, minus the near-collinear case. Both overlap orders
    // and a contained segment must all give kOverlapping.
    const FreeCase cases[] = {
        {Segment(5, -5, 5, 5), kOnePoint},
        {Segment(11, -5, 11, 5), kNone},
        {Segment(5, 0, 20, 0), kOverlapping},
        {Segment(20, 0, 5, 0), kOverlapping},
        {Segment(2, 0, 8, 0), kOverlapping},
        {Segment(20, 0, 30, 0), kCollinearApart},
    };
    for (const FreeCase& c : cases)
        EXPECT_EQ(ClassifyLineSegments(base, c.other), c.code) << c.other.a.x << ", " << c.other.a.y;
    // Zero-length segments: off the base gives kNone, on it gives kOnePoint.
    EXPECT_EQ(ClassifyLineSegments(Segment(5, 100, 5, 100), base), kNone);
    EXPECT_EQ(ClassifyLineSegments(Segment(5, 0, 5, 0), base), kOnePoint);
}

// Tangent returns whether the shape touches the circle and writes the contact point only then.
// Where it returns false, the point must still hold kSentinel.
TEST(Classification, TangentsWriteOnlyWhenTouching)
{
    const Circle2D five = MakeCircle(0, 0, 5);
    struct TangentCase
    {
        const char* name;
        std::function<bool(Vector2D&)> call;
        bool touches;
        Vector2D point;
    };
    // The segment ending at x = −1 and the ray starting at (1, 5) heading +x both miss the touch
    // point (0, 5), so only the full line at y = 5 touches there.
    const TangentCase cases[] = {
        {"segment", [&](Vector2D& p) { return Segment(-10, 5, 10, 5).Tangent(five, p); }, true, {0, 5}},
        {"segment ends early", [&](Vector2D& p) { return Segment(-10, 5, -1, 5).Tangent(five, p); }, false, kSentinel},
        {"segment crossing", [&](Vector2D& p) { return Segment(-10, 0, 10, 0).Tangent(five, p); }, false, kSentinel},
        {"ray", [&](Vector2D& p) { return MakeRay(-10, -5, 1, 0).Tangent(five, p); }, true, {0, -5}},
        {"ray pointing away", [&](Vector2D& p) { return MakeRay(1, 5, 1, 0).Tangent(five, p); }, false, kSentinel},
        {"line", [&](Vector2D& p) { return MakeLine(1, 5, 1, 0).Tangent(five, p); }, true, {0, 5}},
        {"line apart", [&](Vector2D& p) { return MakeLine(1, 6, 1, 0).Tangent(five, p); }, false, kSentinel},
    };
    for (const TangentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2D point = kSentinel;
        EXPECT_EQ(c.call(point), c.touches);
        ExpectNear(point, c.point, "point");
    }
}

// Segment AngleBetween is expected in radians (π/2, π), while the ray and line versions are
// compared against 45 and 180. Alligned accepts a collinear segment that does not overlap the
// base, but rejects one only 0.001 off.
TEST(Classification, PredicatesAndAngles)
{
    const LineSegment2D base = Segment(0, 0, 10, 0);
    EXPECT_TRUE(base.Perpendicular(Segment(3, 3, 3, -4)));
    EXPECT_FALSE(base.Perpendicular(Segment(0, 0, 1, 1)));
    EXPECT_TRUE(base.Parallel(Segment(0, 2, -5, 2)));
    EXPECT_FALSE(base.Parallel(Segment(0, 0, 1, 1)));
    EXPECT_TRUE(base.Alligned(Segment(20, 0, 30, 0)));
    EXPECT_FALSE(base.Alligned(Segment(20, 0.001f, 30, 0.001f)));
    EXPECT_FLOAT_EQ(base.AngleBetween(Segment(0, 0, 0, 3)), 1.5707964f);
    EXPECT_FLOAT_EQ(base.AngleBetween(Segment(0, 0, -4, 0)), 3.1415927f);

    // Ray directions need not be unit length: (2, 0) is parallel to (-1, 0) and perpendicular to
    // (0, -1).
    const Ray2D ray = MakeRay(0, 0, 2, 0);
    EXPECT_TRUE(ray.Perpendicular(MakeRay(5, 5, 0, -1)));
    EXPECT_TRUE(ray.Parallel(MakeRay(5, 5, -1, 0)));
    EXPECT_NEAR(ray.AngleBetween(MakeRay(1, 1, 1, 1)), 45.0f, 1e-4f);
    const Line2D line = MakeLine(0, 0, 0, 3);
    EXPECT_TRUE(line.Perpendicular(MakeLine(1, 1, 7, 0)));
    EXPECT_FALSE(line.Parallel(MakeLine(1, 1, 7, 0)));
    // Directions (0, 3) and (0, -1) are opposite, so the expected angle is 180 rather than 0.
    EXPECT_NEAR(line.AngleBetween(MakeLine(1, 1, 0, -1)), 180.0f, 1e-4f);
}

TEST(Classification, AngleOfADirectionWithItselfIsZero)
{
    for (int i = 0; i < 1000; ++i) {
        // Directions of every angle and a wide range of lengths.
        const float angle = static_cast<float>(i) * 0.0123f;
        // i % 37 cycles the length independently of the angle, so many angle and length pairings
        // come up.
        const float length = 0.001f + static_cast<float>(i % 37) * 13.7f;
        const Vector2D d(std::cos(angle) * length, std::sin(angle) * length);
        const LineSegment2D s({1, 2}, Vector2D(1, 2) + d);
        const Ray2D r({-3, 4}, d);
        const Line2D l({5, 5}, d);
        EXPECT_EQ(s.AngleBetween(s), 0.0f) << i;
        EXPECT_EQ(r.AngleBetween(r), 0.0f) << i;
        EXPECT_EQ(l.AngleBetween(l), 0.0f) << i;
    }
}

// Point (3, 4) lies 3 above the line through (0, 1) with direction (2, 0), and its foot is (3, 1).
TEST(Classification, DistanceToLines)
{
    Vector2D foot = kSentinel;
    EXPECT_FLOAT_EQ(Vector2D(3, 4).DistanceToLine({0, 1}, {2, 0}, foot), 3.0f);
    ExpectNear(foot, {3, 1}, "foot");

    foot = kSentinel;
    EXPECT_FLOAT_EQ(Vector2D(3, 4).DistanceToLine2D(MakeLine(-5, 0, 1, 0), foot), 4.0f);
    ExpectNear(foot, {3, 0}, "line foot");
    // A ray counts as its whole line.
    EXPECT_FLOAT_EQ(Vector2D(-3, 4).DistanceToLine2D(MakeRay(0, 0, 0, -1), foot), 3.0f);
    ExpectNear(foot, {0, 4}, "ray foot");

    // Without a direction the caller's foot is measured to and kept.
    const Vector2D given(0, 0);
    foot = given;
    // With a zero direction, the distance is taken to the foot passed in, (0, 0), giving 5, not to
    // the line's point (10, 10).
    EXPECT_FLOAT_EQ(Vector2D(3, 4).DistanceToLine2D(MakeLine(10, 10, 0, 0), foot), 5.0f);
    EXPECT_EQ(foot, given);
    EXPECT_FLOAT_EQ(Vector2D(3, 4).DistanceToLine2D(MakeRay(10, 10, 0, 0), foot), 5.0f);
    EXPECT_EQ(foot, given);
}

// Zero-length segments, zero directions, coincident points and zero radii: every
// classification still answers with one of its own codes.
TEST(Classification, DegenerateInputsGiveListedCodes)
{
    // Each list is the set of raw codes one family of calls may return. The sweep checks
    // membership only, not which code fits which input.
    const std::vector<int> segmentCodes = {0, 1, 19, 20, 21};
    const std::vector<int> segmentCircleCodes = {1, 13, 14, 15};
    const std::vector<int> segmentLineCodes = {0, 1, 19, 20};
    const std::vector<int> circleCodes = {2, 3, 15, 19, 26, 27, 28};
    const std::vector<int> rayCircleCodes = {1, 14, 15};
    const std::vector<int> rayCodes = {0, 1, 20, 21, 22, 23};
    const std::vector<int> lineCodes = {0, 19, 20};
    const std::vector<int> lineCircleCodes = {0, 1, 13};
    const std::vector<int> pointCircleCodes = {0, 2, 3};

    // Three points times four directions give 12 segments, rays and lines, and three radii give 9
    // circles. The directions include zero, a tiny one and a reversed one.
    const Vector2D points[] = {{0, 0}, {1, 0}, {3, 4}};
    const Vector2D directions[] = {{0, 0}, {1, 0}, {0, 0.0001f}, {-2, 0}};
    std::vector<LineSegment2D> segments;
    std::vector<Ray2D> rays;
    std::vector<Line2D> lines;
    std::vector<Circle2D> circles;
    for (const Vector2D& p : points) {
        for (const Vector2D& d : directions) {
            // A segment ends at p + d, so the zero direction makes it zero-length.
            segments.emplace_back(p, p + d);
            rays.emplace_back(p, d);
            lines.emplace_back(p, d);
        }
        for (float radius : {0.0f, 1.0f, 5.0f})
            circles.emplace_back(p, radius);
    }

    // Reports the call family and the code it returned when that code is not in the allowed list.
    auto expectListed = [](int code, const std::vector<int>& listed, const char* what) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), code), listed.end()) << what << " gave " << code;
    };
    Vector2D point;
    Vector2D two[2];
    LineSegment2D segmentOut;
    Ray2D rayOut;
    // Each segment is also paired with itself, covering coincident and identical inputs.
    for (const LineSegment2D& s : segments) {
        for (const LineSegment2D& other : segments) {
            expectListed(s.ClassifyToLineSegment(other, point, segmentOut), segmentCodes, "segments");
            expectListed(ClassifyLineSegments(s, other), segmentCodes, "free segments");
        }
        for (const Ray2D& r : rays)
            expectListed(s.ClassifyToRay(r, point, segmentOut), segmentCodes, "segment-ray");
        for (const Line2D& l : lines)
            expectListed(s.ClassifyToLine(l, point), segmentLineCodes, "segment-line");
        for (const Circle2D& c : circles) {
            expectListed(s.ClassifyToCircle(c, two), segmentCircleCodes, "segment-circle");
            expectListed(c.ClassifyToLineSegment(s, two), segmentCircleCodes, "circle-segment");
            // The Tangent result is not checked; the call only has to complete on every degenerate
            // pairing.
            s.Tangent(c, point);
        }
        // The self-angle of a zero-length segment is computed but its value is not checked.
        s.AngleBetween(s);
    }
    for (const Ray2D& r : rays) {
        for (const Ray2D& other : rays)
            expectListed(r.ClassifyToRay(other, point, segmentOut, rayOut), rayCodes, "rays");
        for (const Circle2D& c : circles) {
            expectListed(r.ClassifyToCircle(c, two), rayCircleCodes, "ray-circle");
            r.Tangent(c, point);
        }
        r.AngleBetween(r);
        // Includes rays with zero direction, the case where the foot passed in is used.
        Vector2D(1, 1).DistanceToLine2D(r, point);
    }
    for (const Line2D& l : lines) {
        for (const Line2D& other : lines)
            expectListed(l.ClassifyToLine(other, point), lineCodes, "lines");
        for (const Ray2D& r : rays)
            expectListed(l.ClassifyToRay(r, point), segmentLineCodes, "line-ray");
        for (const Circle2D& c : circles) {
            expectListed(l.ClassifyToCircle(c, two), lineCircleCodes, "line-circle");
            l.Tangent(c, point);
        }
        Vector2D(1, 1).DistanceToLine2D(l, point);
        // The same distance taken through the point-and-direction form, using the line's own
        // fields.
        Vector2D(1, 1).DistanceToLine(l.point, l.direction, point);
    }
    // Circle pairs include each circle with itself and zero-radius circles at shared centres.
    for (const Circle2D& c : circles) {
        for (const Circle2D& other : circles)
            expectListed(c.ClassifyToCircle(other, two), circleCodes, "circles");
        for (const Vector2D& p : points)
            expectListed(p.ClassifyToCircle(c), pointCircleCodes, "point-circle");
    }
}

} // namespace
