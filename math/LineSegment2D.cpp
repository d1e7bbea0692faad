#include "math/LineSegment2D.h"

#include "math/Circle2D.h"
#include "math/Classification.h"
#include "math/Directions.h"
#include "math/FloatStream.h"
#include "math/Line2D.h"
#include "math/LineCircleIntersection.h"
#include "math/Ray2D.h"
#include "math/Tolerance.h"

namespace Math {

using namespace Classification;

namespace {

constexpr bool IsWithinUnit(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

// Whether point lies within the tolerance of segment (of any length).
bool IsOnSegment(const Vector2D& point, const LineSegment2D& segment)
{
    const Vector2D d = segment.Direction();
    const float lengthSquared = Dot(d, d);
    float t = lengthSquared > 0.0f ? Dot(point - segment.a, d) / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return !IsAtLeastTolerance((segment.a + d * t - point).Length());
}

// The segment-against-segment steps both classifications share. Strict is the
// free function's reading: only an exact zero cross product is collinear, and a
// collinear overlap is 19 whenever the directions are not perpendicular.
int ClassifySegments(const LineSegment2D& s1, const LineSegment2D& s2, bool strict,
                     Vector2D& point, LineSegment2D& overlap)
{
    const Vector2D d1 = s1.Direction();
    const Vector2D d2 = s2.Direction();
    const Vector2D offset = s2.a - s1.a;
    const float den = Cross(d1, d2);
    if (!IsWithinTolerance(den, 0.0f, kTolerance)) {
        const float t = Cross(offset, d2) / den;
        const float u = Cross(offset, d1) / den;
        if (!IsWithinUnit(t) || !IsWithinUnit(u))
            return kNone;
        point = s1.a + d1 * t;
        return kOnePoint;
    }

    // A first segment shorter than the tolerance that lands here is a point:
    // its cross products are near 0 at any distance, so the steps below would
    // find it collinear with, and overlapping, whatever it meets.
    if (Dot(d1, d1) < kTolerance * kTolerance) [[unlikely]] {
        if (!IsOnSegment(s1.a, s2))
            return kNone;
        point = s1.a;
        return kOnePoint;
    }

    // The member allows 1.0 on the unnormalised cross product, so nearly
    // collinear segments still report their overlap.
    const float offLine = Cross(offset, d1);
    if (strict ? offLine != 0.0f : (offLine < -1.0f || offLine > 1.0f))
        return kParallel;

    // Collinear: the shorter segment's ends are located on the longer; with
    // equal lengths s1 counts as the shorter.
    const bool s2Shorter = d2.Length() < d1.Length();
    const LineSegment2D& shorter = s2Shorter ? s2 : s1;
    const LineSegment2D& longer = s2Shorter ? s1 : s2;
    const Vector2D longerDirection = longer.Direction();
    const bool aInside = IsWithinUnit(ParameterAlong(shorter.a, longer.a, longerDirection));
    const bool bInside = IsWithinUnit(ParameterAlong(shorter.b, longer.a, longerDirection));
    if (aInside && bInside) {
        overlap = shorter;
        return kOverlapping;
    }
    if (!aInside && !bInside)
        return kCollinearApart;

    const float alignment = Dot(d1, d2);
    if (alignment == 0.0f)
        return kCollinearApart;
    if (strict)
        return kOverlapping;
    // The overlap runs from the shorter's inside end to the longer's end that
    // lies within the shorter.
    const bool agree = alignment > 0.0f;
    if (aInside)
        overlap = LineSegment2D(shorter.a, agree ? longer.b : longer.a);
    else
        overlap = LineSegment2D(shorter.b, agree ? longer.a : longer.b);
    return kOverlapping;
}

} // namespace

int LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Vector2D& point,
                                         LineSegment2D& overlap) const
{
    return ClassifySegments(*this, other, false, point, overlap);
}

unsigned char ClassifyLineSegments(const LineSegment2D& a, const LineSegment2D& b)
{
    Vector2D unusedPoint;
    LineSegment2D unusedOverlap;
    return static_cast<unsigned char>(ClassifySegments(a, b, true, unusedPoint, unusedOverlap));
}

int LineSegment2D::ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const
{
    return ClassifyBoundedToCircle(LineCircleQuadratic(a, Direction(), circle),
                                   LinearExtent::Segment, kTangent, points);
}

int LineSegment2D::ClassifyToRay(const Ray2D& ray, Vector2D& point, LineSegment2D& overlap) const
{
    const Vector2D d = Direction();
    const Vector2D& r = ray.direction;
    const Vector2D offset = ray.origin - a;
    const float den = Cross(d, r);
    if (!IsWithinTolerance(den, 0.0f, kTolerance)) {
        const float t = Cross(offset, r) / den;
        const float s = Cross(offset, d) / den;
        if (s < 0.0f || !IsWithinUnit(t))
            return kNone;
        point = a + d * t;
        return kOnePoint;
    }
    if (Cross(offset, d) != 0.0f)
        return kParallel;

    // Collinear: where the segment's ends lie along the ray.
    const float l = ParameterAlong(a, ray.origin, r);
    const float m = ParameterAlong(b, ray.origin, r);
    if (l > 0.0f) {
        overlap = LineSegment2D(a, m >= 0.0f ? b : ray.origin);
        return kOverlapping;
    }
    if (m > 0.0f) {
        overlap = LineSegment2D(b, ray.origin);
        return kOverlapping;
    }
    if (l == 0.0f) {
        point = a;
        return kOnePoint;
    }
    if (m == 0.0f) {
        point = b;
        return kOnePoint;
    }
    return kCollinearApart;
}

int LineSegment2D::ClassifyToLine(const Line2D& line, Vector2D& point) const
{
    const Vector2D d = Direction();
    const Vector2D offset = line.point - a;
    const float den = Cross(d, line.direction);
    if (IsWithinTolerance(den, 0.0f, kTolerance))
        return Cross(offset, d) != 0.0f ? kParallel : kOverlapping;
    const float t = Cross(offset, line.direction) / den;
    if (!IsWithinUnit(t))
        return kNone;
    point = a + d * t;
    return kOnePoint;
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const
{
    return ArePerpendicular(Direction(), other.Direction());
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const
{
    return AreParallel(Direction(), other.Direction());
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const
{
    return Parallel(other) && Cross(other.a - a, Direction()) == 0.0f;
}

float LineSegment2D::AngleBetween(const LineSegment2D& other) const
{
    return AngleBetweenRadians(Direction(), other.Direction());
}

bool LineSegment2D::Tangent(const Circle2D& circle, Vector2D& point) const
{
    return TouchesCircle(LineCircleQuadratic(a, Direction(), circle), LinearExtent::Segment, point);
}

void LineSegment2D::Write(Core::File& file) const
{
    const float fields[] = {a.x, a.y, b.x, b.y};
    WriteFloats(file, fields);
}

void LineSegment2D::Read(Core::File& file)
{
    float fields[4];
    if (ReadFiniteFloats(file, fields))
        *this = LineSegment2D(Vector2D(fields[0], fields[1]), Vector2D(fields[2], fields[3]));
}

} // namespace Math
