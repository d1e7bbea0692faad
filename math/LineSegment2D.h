#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core::Script {
struct BindingTable;
}

namespace Math {

class Circle2D;
class Line2D;
class Ray2D;

// The segment a + t (b - a), 0 <= t <= 1. A plain value (the collision engine
// keeps arrays of them); parameters are in units of the unnormalised direction.
// Out-parameters that a result code does not name are left untouched.
class LineSegment2D
{
public:
    constexpr LineSegment2D() = default;
    constexpr LineSegment2D(const Vector2D& a, const Vector2D& b)
        : a(a)
        , b(b)
    {
    }

    constexpr Vector2D Direction() const { return b - a; }

    // Codes 0 (point), 1, 19 (overlap: its a, then its b), 20, 21.
    int ClassifyToLineSegment(const LineSegment2D& other, Vector2D& point,
                              LineSegment2D& overlap) const;
    // Codes 1, 13 (first point), 14 (first point), 15 (both points).
    int ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const;
    // Codes 0 (point), 1, 19 (overlap), 20, 21.
    int ClassifyToRay(const Ray2D& ray, Vector2D& point, LineSegment2D& overlap) const;
    // Codes 0 (point), 1, 19, 20.
    int ClassifyToLine(const Line2D& line, Vector2D& point) const;

    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    // Parallel, and other's a lies exactly on this segment's line.
    bool Alligned(const LineSegment2D& other) const;
    // Radians.
    float AngleBetween(const LineSegment2D& other) const;
    // True when the segment touches the circle; the touching point is written.
    bool Tangent(const Circle2D& circle, Vector2D& point) const;

    // Stream form: a then b, 16 bytes. Reading refuses a NaN or infinite field
    // (the file fails), as the script setters do.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script, with the metatable "LineSegment2D".
    void PushToScript(lua_State* state) const;
    // The script table "LineSegment2D", rows in the order of the class's script
    // operations.
    static const Core::Script::BindingTable& GetScriptTable();

    Vector2D a;
    Vector2D b;
};

// As LineSegment2D::ClassifyToLineSegment, without out-parameters and stricter:
// only an exact zero cross product counts as collinear, and any collinear
// overlap with non-perpendicular directions is 19.
unsigned char ClassifyLineSegments(const LineSegment2D& a, const LineSegment2D& b);

} // namespace Math
