#pragma once

#include <cstdint>

namespace Renderer {

// One mode of a display. All zero means no mode (nothing found or known).
struct DisplayMode
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    // Hz; 0 when the system does not say.
    std::int32_t refreshRate = 0;

    bool operator==(const DisplayMode&) const = default;
};

} // namespace Renderer
