/*
 * Direction tests on raw 2D vectors: the perpendicular and parallel checks compare dot and cross
 * products with the tolerance, and both angle functions share CosineBetween after their own
 * normalisation.
 */
#include "math/Directions.h"

#include "math/Tolerance.h"
#include "math/Trigonometry.h"

namespace Math {

bool ArePerpendicular(const Vector2D& d1, const Vector2D& d2)
{
    return IsWithinTolerance(Dot(d1, d2), 0.0f, kTolerance);
}

bool AreParallel(const Vector2D& d1, const Vector2D& d2)
{
    return IsWithinTolerance(Cross(d1, d2), 0.0f, kTolerance);
}

namespace {

float CosineBetween(const Vector2D& u, const Vector2D& v)
{
    return Dot(u, v) / (u.Length() * v.Length());
}

} // namespace

float AngleBetweenRadians(const Vector2D& d1, const Vector2D& d2)
{
    Vector2D u = d1;
    Vector2D v = d2;
    u.Normalize();
    v.Normalize();
    return ArcCos(CosineBetween(u, v));
}

float AngleBetweenDegrees(const Vector2D& d1, const Vector2D& d2)
{
    return ArcCos(CosineBetween(Normalize(d1), Normalize(d2))) * kRadiansToDegrees;
}

float ParameterAlong(const Vector2D& point, const Vector2D& start, const Vector2D& direction)
{
    // A near-vertical direction would divide by almost zero on x, so y is used: start (0, 0),
    // direction (0, 4), point (0, 2) gives t 0.5.
    if (IsAtLeastTolerance(direction.x))
        return (point.x - start.x) / direction.x;
    return (point.y - start.y) / direction.y;
}

} // namespace Math
