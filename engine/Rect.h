#pragma once

#include <algorithm>

namespace Engine {

// An axis-aligned rectangle: left, top, width and height.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The smallest rectangle holding both.
inline Rect UnionRect(const Rect& a, const Rect& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace Engine
