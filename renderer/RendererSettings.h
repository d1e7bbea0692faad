#pragma once

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

// What a renderer is made with; a plain record, copied by value.
struct RendererSettings
{
    // Refresh rate and colour bits come from the desktop's display mode.
    RendererSettings(std::int32_t width, std::int32_t height);

    // Back buffer and window client size in pixels.
    std::int32_t width;
    std::int32_t height;
    // Requested display frequency in full screen.
    std::int32_t refreshRate;
    // Multisample count; 0 for none.
    std::int32_t samples = 0;
    // Red, green and blue bits of the pixel format and the full-screen mode.
    std::int32_t colorBits;
    std::int32_t depthBits = 24;
    std::int32_t stencilBits = 8;
    // Target window, not owned.
    PAL::Window* window = nullptr;
    bool fullScreen = false;
    bool vSync = false;
};

} // namespace Renderer
