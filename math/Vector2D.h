#pragma once

#include <cmath>

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Line2D;
class Ray2D;

// The one 2D value of the engine: points, directions, velocities, sizes and
// offsets. A plain value: no virtual table, nothing allocated.
class Vector2D
{
public:
    constexpr Vector2D() = default;
    constexpr Vector2D(float x, float y)
        : x(x)
        , y(y)
    {
    }

    constexpr Vector2D operator-() const { return {-x, -y}; }
    Vector2D& operator+=(const Vector2D& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2D& operator-=(const Vector2D& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    // Exact comparison of both components, no tolerance.
    constexpr bool operator==(const Vector2D& v) const { return x == v.x && y == v.y; }

    constexpr float Dot(const Vector2D& v) const { return x * v.x + y * v.y; }
    // Inline: the collision and physics inner loops measure many vectors.
    float Length() const { return std::sqrt(x * x + y * y); }
    // Divides by the length when it is at least the tolerance; a shorter vector
    // is left as it is.
    void Normalize();
    void SetZero();

    void Write(Core::File& file) const;
    void Read(Core::File& file);

    // This point against a circle: 2 outside, 3 inside, 0 exactly on it.
    int ClassifyToCircle(const Circle2D& circle) const;
    // Distance to the line through point along direction; the foot is always
    // written.
    float DistanceToLine(const Vector2D& point, const Vector2D& direction, Vector2D& foot) const;
    // Distance to the whole line of a line or ray. The foot is written only when
    // the direction is not (0, 0); otherwise the distance is to the foot passed in.
    float DistanceToLine2D(const Line2D& line, Vector2D& foot) const;
    float DistanceToLine2D(const Ray2D& ray, Vector2D& foot) const;

    float x = 0.0f;
    float y = 0.0f;
};

constexpr float Dot(const Vector2D& a, const Vector2D& b)
{
    return a.Dot(b);
}

// The z of the 3D cross product: positive when b turns left of a.
constexpr float Cross(const Vector2D& a, const Vector2D& b)
{
    return a.x * b.y - a.y * b.x;
}

constexpr Vector2D operator+(const Vector2D& a, const Vector2D& b)
{
    return {a.x + b.x, a.y + b.y};
}

constexpr Vector2D operator-(const Vector2D& a, const Vector2D& b)
{
    return {a.x - b.x, a.y - b.y};
}

constexpr bool operator!=(const Vector2D& a, const Vector2D& b)
{
    return a.x != b.x || a.y != b.y;
}

constexpr Vector2D operator*(const Vector2D& v, float s)
{
    return {v.x * s, v.y * s};
}

constexpr Vector2D operator*(float s, const Vector2D& v)
{
    return {v.x * s, v.y * s};
}

// No check of s.
constexpr Vector2D operator/(const Vector2D& v, float s)
{
    return {v.x / s, v.y / s};
}

// v divided by its length; (0, 0) only when the length is exactly 0 (unlike the
// member, no tolerance).
Vector2D Normalize(const Vector2D& v);

// Stream form: x then y, 4 bytes each. Both return the file so calls chain.
Core::File& WriteVector2D(Core::File& file, const Vector2D& v);
Core::File& ReadVector2D(Core::File& file, Vector2D& v);

} // namespace Math
