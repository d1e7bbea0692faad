#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core::Script {
struct BindingTable;
}

namespace Math {

class Circle2D;
class Ray2D;

// The line point + s direction for every s; the direction is never normalised.
// Out-parameters that a result code does not name are left untouched.
class Line2D
{
public:
    constexpr Line2D() = default;
    constexpr Line2D(const Vector2D& point, const Vector2D& direction)
        : point(point)
        , direction(direction)
    {
    }

    // Codes 0 (point), 19, 20.
    int ClassifyToLine(const Line2D& other, Vector2D& crossing) const;
    // Codes 0 (both points), 1, 13 (first point).
    int ClassifyToCircle(const Circle2D& circle, Vector2D (&points)[2]) const;
    // Codes 0 (point), 1, 19, 20.
    int ClassifyToRay(const Ray2D& ray, Vector2D& crossing) const;

    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Degrees.
    float AngleBetween(const Line2D& other) const;
    // True when the line touches the circle; the touching point is written.
    bool Tangent(const Circle2D& circle, Vector2D& touching) const;

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script, with the metatable "Line2D".
    void PushToScript(lua_State* state) const;
    // The script table "Line2D", rows in the order of the class's script
    // operations.
    static const Core::Script::BindingTable& GetScriptTable();

    Vector2D point;
    Vector2D direction;
};

} // namespace Math
