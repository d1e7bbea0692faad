#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core::Script {
struct BindingTable;
}

namespace Math {

class LineSegment2D;

// A circle; a plain value (the collision engine keeps arrays of them).
// Out-parameters that a result code does not name are left untouched.
class Circle2D
{
public:
    constexpr Circle2D() = default;
    constexpr Circle2D(const Vector2D& center, float radius)
        : center(center)
        , radius(radius)
    {
    }

    // Codes 2, 3, 15 (both points), 19, 26, 27 (first point), 28 (first point).
    int ClassifyToCircle(const Circle2D& other, Vector2D (&points)[2]) const;
    // The segment's ClassifyToCircle against this circle.
    int ClassifyToLineSegment(const LineSegment2D& segment, Vector2D (&points)[2]) const;

    // Stream form: the centre then the radius, 12 bytes. Reading refuses a NaN
    // or infinite field (the file fails), as the script setters do.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script, with the metatable "Circle2D".
    void PushToScript(lua_State* state) const;
    // The script table "Circle2D", rows in the order of the class's script
    // operations.
    static const Core::Script::BindingTable& GetScriptTable();

    Vector2D center;
    float radius = 1.0f;
};

} // namespace Math
