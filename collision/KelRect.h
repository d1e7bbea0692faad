#pragma once

struct lua_State;

namespace Math {
class Matrix2D;
}

namespace Core {
class File;
namespace Script {
struct BindingTable;
}
}

namespace Collision2D {

// Axis-aligned rectangle, y growing upward: a well-formed one has
// left <= right and bottom <= top. A plain value: scripts get their own copy.
class KelRect
{
public:
    KelRect() = default;
    KelRect(float top, float left, float right, float bottom)
        : top(top)
        , left(left)
        , right(right)
        , bottom(bottom)
    {
    }

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script, with the property table "KelRect".
    void PushToScript(lua_State* state) const;
    static const Core::Script::BindingTable& GetScriptTable();

    // Stream form: top, left, right, bottom.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Both axes overlap; touching borders count.
bool RectanglesOverlap(const KelRect& a, const KelRect& b);
// Writes the intersection to out in every case; true only when it is at least
// one unit wide and high.
bool IntersectRectangles(const KelRect& a, const KelRect& b, KelRect& out);
// The smallest rectangle holding both.
void UniteRectangles(const KelRect& a, const KelRect& b, KelRect& out);
// Bounding box of source turned by angle degrees about the local origin, then
// moved by (x, y).
void RotateBoundingRectangle(const KelRect& source, KelRect& out, float x, float y, float angle);
// The same with the angle's rotation (Math::Matrix2D::Rotation) already formed.
void RotateBoundingRectangle(const KelRect& source, KelRect& out, float x, float y, float angle,
                             const Math::Matrix2D& rotation);

} // namespace Collision2D
