#pragma once

#include "math/Matrix4x4.h"
#include "math/Vector3D.h"

namespace Math {

// Rotation of the scene graph's transformation groups, scalar first. The
// default is the identity rotation, so an unset quaternion reads as defined.
class Quaternion
{
public:
    constexpr Quaternion() = default;
    constexpr Quaternion(float w, float x, float y, float z)
        : w(w)
        , x(x)
        , y(y)
        , z(z)
    {
    }

    // this := this x q (Hamilton product). q is a copy, so q *= q reads the
    // old value throughout.
    Quaternion& operator*=(Quaternion q);
    // Scales to unit length; a zero quaternion stays zero.
    void Normalize();

    // The rotation matrix of a unit quaternion.
    static void ToMatrix(const Quaternion& q, Matrix4x4& out);
    // The rotation by degrees about axis. The caller's axis is normalised in
    // place.
    static Quaternion FromAxisAngle(Vector3D& axis, float degrees);

    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Math
