#pragma once

#include <cstdint>

namespace Engine {

// What a rendering application starts with.
struct ApplicationParameters
{
    // Client size in pixels: the window's, or the display mode's in full
    // screen.
    std::int32_t width = 800;
    std::int32_t height = 600;
    // Display frequency in Hz, handed to the renderer.
    std::int32_t refreshRate = 60;
    // Multisample count; 0 for none.
    std::int32_t multisampleCount = 0;
    bool fullScreen = false;
    bool verticalSync = false;
};

} // namespace Engine
