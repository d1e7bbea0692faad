#pragma once

namespace Math {

class Plane;

// 3D point or direction: sound positions, mesh vertices, frustum corners.
class Vector3D
{
public:
    constexpr Vector3D() = default;
    constexpr Vector3D(float x, float y, float z)
        : x(x)
        , y(y)
        , z(z)
    {
    }

    constexpr Vector3D operator-(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3D& operator+=(const Vector3D& v);
    constexpr Vector3D operator*(float s) const { return {x * s, y * s, z * s}; }

    float Length() const;
    // Divides by the length; a zero vector stays zero.
    void Normalize();

    // This point against a plane: 0 on it (or within 0.05 of the plane's stored
    // point), 8 in front of it, 9 behind it.
    int ClassifyToPlane(const Plane& plane) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

constexpr float Dot(const Vector3D& a, const Vector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector3D Cross(const Vector3D& a, const Vector3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace Math
