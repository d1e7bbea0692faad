/*
 * Solves |start + t direction - centre|² = r² as a t² + b t + c = 0: the constructor stores a, b
 * and the discriminant, TouchParameter and Roots give parameters, and ClassifyBoundedToCircle and
 * TouchesCircle filter them by segment, ray or line extent.
 */
#include "math/LineCircleIntersection.h"

#include "math/Circle2D.h"
#include "math/Classification.h"
#include "math/Tolerance.h"

#include <cmath>

namespace Math {

LineCircleQuadratic::LineCircleQuadratic(const Vector2D& start, const Vector2D& direction,
                                         const Circle2D& circle)
    : start(start)
    , direction(direction)
{
    const Vector2D offset = start - circle.center;
    a = Dot(direction, direction);
    b = 2.0f * Dot(direction, offset);
    const float c = Dot(offset, offset) - circle.radius * circle.radius;
    // Example: start (-2, 0), direction (1, 0), unit circle at the origin: a 1, b -4, c 3,
    // discriminant 4.
    discriminant = b * b - 4.0f * a * c;
}

float LineCircleQuadratic::TouchParameter() const
{
    return -b / (2.0f * a);
}

void LineCircleQuadratic::Roots(float& t1, float& t2) const
{
    const float root = std::sqrt(discriminant);
    // With a > 0, t1 ≤ t2; the example gives t1 1 and t2 3.
    t1 = (-b - root) / (2.0f * a);
    t2 = (-b + root) / (2.0f * a);
}

namespace {

bool IsWithinExtent(float t, LinearExtent extent)
{
    switch (extent) {
    case LinearExtent::Segment:
        // Both ends are inclusive, so a segment ending exactly on the circle counts.
        return t >= 0.0f && t <= 1.0f;
    case LinearExtent::Ray:
        return t >= 0.0f;
    case LinearExtent::Line:
        break;
    }
    return true;
}

} // namespace

int ClassifyBoundedToCircle(const LineCircleQuadratic& q, LinearExtent extent, int tangentCode,
                            Vector2D (&points)[2])
{
    using namespace Classification;
    if (q.discriminant < 0.0f)
        return kNone;
    if (q.discriminant == 0.0f) {
        const float t = q.TouchParameter();
        if (!IsWithinExtent(t, extent))
            return kNone;
        points[0] = q.PointAt(t);
        return tangentCode;
    }
    float t1;
    float t2;
    q.Roots(t1, t2);
    if (IsWithinExtent(t1, extent)) {
        points[0] = q.PointAt(t1);
        // In the example a segment keeps t1 1 but drops t2 3, giving kOneIntersection.
        if (!IsWithinExtent(t2, extent))
            return kOneIntersection;
        points[1] = q.PointAt(t2);
        return kTwoIntersections;
    }
    if (!IsWithinExtent(t2, extent))
        return kNone;
    // Only the far root is in range, as when a ray starts inside the circle; it still goes to
    // points[0].
    points[0] = q.PointAt(t2);
    return kOneIntersection;
}

bool TouchesCircle(const LineCircleQuadratic& q, LinearExtent extent, Vector2D& point)
{
    if (!IsWithinTolerance(q.discriminant, 0.0f, kTolerance))
        return false;
    const float t = q.TouchParameter();
    if (!IsWithinExtent(t, extent))
        return false;
    point = q.PointAt(t);
    return true;
}

} // namespace Math
