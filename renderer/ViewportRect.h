#pragma once

#include <cstdint>

namespace Renderer {

// A viewport in window pixels (origin bottom left) with its depth range.
struct ViewportRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float zNear = 0.0f;
    float zFar = 1.0f;

    bool operator==(const ViewportRect&) const = default;
};

} // namespace Renderer
