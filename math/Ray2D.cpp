/*
 * Classifies rays against rays and circles, and answers perpendicular, parallel, angle and
 * tangency questions through the direction helpers and the shared line-circle quadratic. Ray-ray
 * classification solves the crossing with 2D cross products when the directions are not near
 * parallel. Otherwise it sorts collinear rays by where each origin lies along the other.
 */
#include "math/Ray2D.h"

#include "math/Circle2D.h"
#include "math/Classification.h"
#include "math/Directions.h"
#include "math/LineCircleIntersection.h"
#include "math/LineSegment2D.h"
#include "math/Tolerance.h"

namespace Math {

using namespace Classification;

int Ray2D::ClassifyToRay(const Ray2D& other, Vector2D& point, LineSegment2D& segment,
                         Ray2D& ray) const
{
    const Vector2D& w1 = direction;
    const Vector2D& w2 = other.direction;
    const Vector2D offset = other.origin - origin;
    const float den = Cross(w1, w2);
    if (!IsWithinTolerance(den, 0.0f, kTolerance)) {
        // s1 and s2 are the crossing's parameters along this ray and the other, and both must be
        // non-negative.
        const float s1 = Cross(offset, w2) / den;
        const float s2 = Cross(offset, w1) / den;
        if (s1 < 0.0f || s2 < 0.0f)
            return kNone;
        point = origin + w1 * s1;
        return kOnePoint;
    }
    if (Cross(offset, w1) != 0.0f)
        return kParallel;

    // Collinear: each origin located on the other ray.
    const float l = ParameterAlong(origin, other.origin, w2);
    const float o = ParameterAlong(other.origin, origin, w1);
    // Both origins lie at or behind each other. Either they coincide, which gives one point even
    // for rays in the same direction, or the rays face apart.
    if (l <= 0.0f && o <= 0.0f) {
        if (l == 0.0f) {
            point = origin;
            return kOnePoint;
        }
        if (o == 0.0f) {
            point = other.origin;
            return kOnePoint;
        }
        return kCollinearApart;
    }
    // In the same direction, the ray whose origin lies ahead on the other is contained in it. In
    // opposite directions, the rays share the segment between their origins.
    if (Dot(w1, w2) > 0.0f) {
        ray = l > 0.0f ? *this : other;
        return kRayInsideRay;
    }
    segment = LineSegment2D(origin, other.origin);
    return kRaysOverlapSegment;
}

int Ray2D::ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const
{
    // A tangent within the ray reports kOneIntersection, not a separate tangent code.
    return ClassifyBoundedToCircle(LineCircleQuadratic(origin, direction, circle),
                                   LinearExtent::Ray, kOneIntersection, points);
}

bool Ray2D::Perpendicular(const Ray2D& other) const
{
    return ArePerpendicular(direction, other.direction);
}

bool Ray2D::Parallel(const Ray2D& other) const
{
    return AreParallel(direction, other.direction);
}

float Ray2D::AngleBetween(const Ray2D& other) const
{
    return AngleBetweenDegrees(direction, other.direction);
}

bool Ray2D::Tangent(const Circle2D& circle, Vector2D& point) const
{
    return TouchesCircle(LineCircleQuadratic(origin, direction, circle), LinearExtent::Ray, point);
}

} // namespace Math
