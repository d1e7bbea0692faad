#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core {
class File;
namespace Script {
struct BindingTable;
}
}

namespace GUI {

// An axis-aligned rectangle in window pixels, y upwards. Thinner than one
// pixel in either direction counts as empty everywhere in the toolkit. A
// plain value: scripts get their own copies, which their collector frees.
class NRectangle
{
public:
    NRectangle() = default;
    NRectangle(float left, float bottom, float width, float height);

    // A position that is not finite is refused.
    void SetPosition(const Math::Vector2D& position);
    Math::Vector2D GetPosition() const { return {left, bottom}; }
    float GetRight() const { return left + width; }
    float GetTop() const { return bottom + height; }
    // Edges included.
    bool Contains(float x, float y) const;
    // At least one pixel in both directions.
    bool IsValid() const;

    // out is written even when the overlap is not valid; the answer is
    // whether it is.
    static bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

    // Pushes a copy owned by the script ("NRectangle").
    void PushToScript(lua_State* state) const;
    static const Core::Script::BindingTable& GetScriptTable();

    // Stream form: left, bottom, width, height. Read is all or nothing; a
    // number that is not finite fails the file.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Exact comparison of the four numbers.
bool operator!=(const NRectangle& a, const NRectangle& b);

} // namespace GUI
