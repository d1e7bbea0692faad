#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core::Script {
struct BindingTable;
}

namespace Math {

class Circle2D;
class LineSegment2D;

// The ray origin + s direction, s >= 0; the direction is never normalised.
// Out-parameters that a result code does not name are left untouched.
class Ray2D
{
public:
    constexpr Ray2D() = default;
    constexpr Ray2D(const Vector2D& origin, const Vector2D& direction)
        : origin(origin)
        , direction(direction)
    {
    }

    // Codes 0 (point), 1, 20, 21, 22 (segment between the origins), 23 (the ray
    // that starts inside the other).
    int ClassifyToRay(const Ray2D& other, Vector2D& point, LineSegment2D& segment,
                      Ray2D& ray) const;
    // Codes 1, 14 (first point), 15 (both points).
    int ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const;

    bool Perpendicular(const Ray2D& other) const;
    bool Parallel(const Ray2D& other) const;
    // Degrees.
    float AngleBetween(const Ray2D& other) const;
    // True when the ray touches the circle; the touching point is written.
    bool Tangent(const Circle2D& circle, Vector2D& point) const;

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script, with the metatable "Ray2D".
    void PushToScript(lua_State* state) const;
    // The script table "Ray2D", rows in the order of the class's script
    // operations.
    static const Core::Script::BindingTable& GetScriptTable();

    Vector2D origin;
    Vector2D direction;
};

} // namespace Math
