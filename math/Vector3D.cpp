/*
 * Out-of-line Vector3D arithmetic, length, normalisation and the point-against-plane test.
 */
#include "math/Vector3D.h"

#include "math/Plane.h"

#include <cmath>

namespace Math {

Vector3D& Vector3D::operator+=(const Vector3D& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

float Vector3D::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3D::Normalize()
{
    const float length = Length();
    if (length == 0.0f)
        return;
    x /= length;
    y /= length;
    z /= length;
}

int Vector3D::ClassifyToPlane(const Plane& plane) const
{
    const Vector3D offset = *this - plane.point;
    // The radius test comes first, so a point near the stored point counts as on the plane from
    // either side. Otherwise the sign along the normal picks the side, and exactly 0 is on it.
    if (offset.Length() < kPlaneOnRadius)
        return kOnPlane;
    const float side = Dot(offset, plane.normal);
    if (side > 0.0f)
        return kInFrontOfPlane;
    if (side < 0.0f)
        return kBehindPlane;
    return kOnPlane;
}

} // namespace Math
