#pragma once

#include "renderer/DisplayMode.h"

#include <memory>
#include <optional>
#include <vector>

namespace PAL {
class Window;
}

namespace Renderer {

// Where display modes come from and where mode switches go: the primary
// display through SDL in the program, a fake in tests. Nothing here ends the
// process; a refusal is an answer.
class DisplayModeSource
{
public:
    virtual ~DisplayModeSource() = default;

    // Every mode of the primary display in the system's order, duplicates
    // kept.
    virtual std::vector<DisplayMode> ListModes() = 0;
    // The desktop's mode; nothing when it cannot be read.
    virtual std::optional<DisplayMode> GetDesktopMode() = 0;
    // Whether the display can be switched to a mode of this size.
    virtual bool TestMode(const DisplayMode& mode) = 0;
    // Switches the display to mode and the window to full screen on it.
    virtual bool EnterFullScreen(PAL::Window* window, const DisplayMode& mode) = 0;
    // Puts the window back into a window on the desktop's mode.
    virtual bool LeaveFullScreen(PAL::Window* window) = 0;
};

// The process's source; SDL's until another is installed. Main thread only.
DisplayModeSource& GetDisplayModeSource();

// Installs a source (null: SDL's again) and returns the one it replaces
// (null when that was SDL's).
std::unique_ptr<DisplayModeSource> SetDisplayModeSource(std::unique_ptr<DisplayModeSource> source);

} // namespace Renderer
