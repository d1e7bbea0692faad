/*
 * Keeps Plane's coefficient form and point-normal form in step: Set derives the normal and a point
 * from the coefficients, and SetPointNormal derives the coefficients from the point and normal.
 */
#include "math/Plane.h"

#include "math/Tolerance.h"

namespace Math {

void Plane::Set(float newA, float newB, float newC, float newD)
{
    a = newA;
    b = newB;
    c = newC;
    d = newD;
    normal = Vector3D(a, b, c);
    // The other two coordinates are set to 0: c = 2 and d = -4 give the point (0, 0, 2).
    if (IsAtLeastTolerance(c))
        point = Vector3D(0.0f, 0.0f, -d / c);
    else if (IsAtLeastTolerance(b))
        point = Vector3D(0.0f, -d / b, 0.0f);
    else if (IsAtLeastTolerance(a))
        point = Vector3D(-d / a, 0.0f, 0.0f);
}

void Plane::SetPointNormal(const Vector3D& newPoint, const Vector3D& newNormal)
{
    point = newPoint;
    normal = newNormal;
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -Dot(point, normal);
}

} // namespace Math
