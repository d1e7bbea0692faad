/*
 * Intersects a line with lines, rays and circles: crossings come from 2D cross products, circle
 * cases from LineCircleQuadratic, and the angle tests forward to the Directions helpers.
 */
#include "math/Line2D.h"

#include "math/Circle2D.h"
#include "math/Classification.h"
#include "math/Directions.h"
#include "math/LineCircleIntersection.h"
#include "math/Ray2D.h"
#include "math/Tolerance.h"

namespace Math {

using namespace Classification;

int Line2D::ClassifyToLine(const Line2D& other, Vector2D& crossing) const
{
    const Vector2D offset = other.point - point;
    const float den = Cross(direction, other.direction);
    // Parallelism is judged with the tolerance, but overlap only by an exactly zero cross of the
    // offset.
    if (IsWithinTolerance(den, 0.0f, kTolerance))
        return Cross(offset, direction) != 0.0f ? kParallel : kOverlapping;
    // Example: (0, 0) + s(1, 0) against (2, -1) + u(0, 1): den 1, Cross(offset, other.direction)
    // 2, crossing (2, 0).
    crossing = point + direction * (Cross(offset, other.direction) / den);
    return kOnePoint;
}

int Line2D::ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const
{
    const LineCircleQuadratic q(point, direction, circle);
    if (q.discriminant < 0.0f)
        return kNone;
    if (q.discriminant == 0.0f) {
        points[0] = q.PointAt(q.TouchParameter());
        return kTangent;
    }
    float t1;
    float t2;
    q.Roots(t1, t2);
    points[0] = q.PointAt(t1);
    points[1] = q.PointAt(t2);
    return kOnePoint;
}

int Line2D::ClassifyToRay(const Ray2D& ray, Vector2D& crossing) const
{
    const Vector2D offset = ray.origin - point;
    const float den = Cross(direction, ray.direction);
    const float offLine = Cross(offset, direction);
    if (IsWithinTolerance(den, 0.0f, kTolerance))
        return offLine != 0.0f ? kParallel : kOverlapping;
    // s is the parameter along the ray, negative when the crossing lies behind its origin: ray (3,
    // 2) + s(0, -1) against the x axis gives den -1, offLine -2, s 2 and crossing (3, 0).
    const float s = offLine / den;
    if (s < 0.0f)
        return kNone;
    crossing = ray.origin + ray.direction * s;
    return kOnePoint;
}

bool Line2D::Perpendicular(const Line2D& other) const
{
    return ArePerpendicular(direction, other.direction);
}

bool Line2D::Parallel(const Line2D& other) const
{
    return AreParallel(direction, other.direction);
}

float Line2D::AngleBetween(const Line2D& other) const
{
    return AngleBetweenDegrees(direction, other.direction);
}

bool Line2D::Tangent(const Circle2D& circle, Vector2D& touching) const
{
    // Unlike ClassifyToCircle, which needs an exactly zero discriminant, this accepts one within
    // the tolerance.
    return TouchesCircle(LineCircleQuadratic(point, direction, circle), LinearExtent::Line, touching);
}

} // namespace Math
