#pragma once

#include "renderer/DisplayModeSource.h"

namespace Renderer {

// Display 0 through SDL. Each query starts SDL's video for its own duration
// when nothing else holds it. Off screen SDL lists one mode of 0 x 0 pixels;
// under X11 a refresh rate may be 0 (unknown).
class SdlDisplayModeSource : public DisplayModeSource
{
public:
    std::vector<DisplayMode> ListModes() override;
    std::optional<DisplayMode> GetDesktopMode() override;
    // SDL's closest mode has exactly the size asked for.
    bool TestMode(const DisplayMode& mode) override;
    // The window's full-screen mode becomes SDL's closest mode, then the
    // window goes full screen; SDL switches the display when it is shown.
    bool EnterFullScreen(PAL::Window* window, const DisplayMode& mode) override;
    bool LeaveFullScreen(PAL::Window* window) override;
};

} // namespace Renderer
