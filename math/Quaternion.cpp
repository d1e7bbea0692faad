/*
 * Implements quaternion multiplication, normalisation, conversion to a column-major rotation
 * matrix, and construction from an axis and an angle. FromAxisAngle takes the sine and cosine of
 * half the angle and normalises both the axis and the result.
 */
#include "math/Quaternion.h"

#include "math/Trigonometry.h"

#include <cmath>

namespace Math {

Quaternion& Quaternion::operator*=(Quaternion q)
{
    // p keeps the old value, since w is overwritten before x, y and z read it.
    const Quaternion p = *this;
    w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
    z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
    return *this;
}

void Quaternion::Normalize()
{
    const float length = std::sqrt(w * w + x * x + y * y + z * z);
    // A zero length is left alone rather than divided by.
    if (length == 0.0f)
        return;
    const float inverse = 1.0f / length;
    w *= inverse;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

void Quaternion::ToMatrix(const Quaternion& q, Matrix4x4& out)
{
    const float w = q.w;
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    float* m = out.m;
    // All 16 entries are written, so out's earlier contents never matter.
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (x * z + y * w);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z - x * w);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

Quaternion Quaternion::FromAxisAngle(Vector3D& axis, float degrees)
{
    const SineCosine sc = SinCos(degrees * kHalfDegreesToRadians);
    axis.Normalize();
    Quaternion result(sc.cosine, axis.x * sc.sine, axis.y * sc.sine, axis.z * sc.sine);
    result.Normalize();
    return result;
}

} // namespace Math
