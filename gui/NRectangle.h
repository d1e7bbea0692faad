#pragma once

#include "core/Base.h"
#include "math/Vector2D.h"

namespace Core {
class File;
}

namespace GUI {

// An axis-aligned rectangle in window pixels, y upwards. Thinner than one
// pixel in either direction counts as empty everywhere in the toolkit.
class NRectangle : public Core::Base
{
public:
    NRectangle() = default;
    NRectangle(float left, float bottom, float width, float height);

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

    // Stream form: left, bottom, width, height. Read is all or nothing.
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
