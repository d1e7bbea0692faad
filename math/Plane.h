#pragma once

#include "math/Vector3D.h"

namespace Math {

// Sides of a plane as Vector3D::ClassifyToPlane reports them.
inline constexpr int kOnPlane = 0;
inline constexpr int kInFrontOfPlane = 8;
inline constexpr int kBehindPlane = 9;
// A point this close to the plane's stored point counts as on the plane,
// whatever its side.
inline constexpr float kPlaneOnRadius = 0.05f;

// The plane a x + b y + c z + d = 0 with a point on it. The normal is (a, b, c)
// as given: unit only where its producer normalised it. All zero by default.
class Plane
{
public:
    constexpr Plane() = default;

    // Stores the coefficients and derives a point on the plane from the first of
    // c, b, a whose size reaches the tolerance; with none, the point stays.
    void Set(float newA, float newB, float newC, float newD);
    // The normal is kept as given, not normalised.
    void SetPointNormal(const Vector3D& newPoint, const Vector3D& newNormal);

    Vector3D point;
    Vector3D normal;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

} // namespace Math
