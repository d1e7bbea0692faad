#pragma once

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <cstdint>

namespace Input {

// What the keyboard and the mouse read of the machine, polled at each of
// their updates. The SDL source reads the real devices; tests and headless
// runs put a scripted one in its place. Main thread only.
class InputSource
{
public:
    virtual ~InputSource() = default;

    // The whole key state, mouse buttons included (virtual keys 1, 2, 4, 5
    // and 6), and the generic Shift, Ctrl and Alt codes of held sided ones.
    virtual void GetKeyState(KeyState& state) = 0;
    // How many times each key and button has gone down since the source
    // began, counted from the device's own events: a tap that starts and
    // ends between two polls shows here though no state ever had it down.
    // Readers compare with what they saw last (PressWatch).
    virtual void GetPressCounts(PressCounts& counts) = 0;
    virtual bool IsCapsLockOn() = 0;
    virtual bool IsNumLockOn() = 0;

    // The cursor in screen coordinates.
    virtual PAL::ScreenPoint GetCursorPosition() = 0;
    // Moves the cursor to a screen point; window is the one the mouse uses.
    virtual void SetCursorPosition(const PAL::Window& window, PAL::ScreenPoint position) = 0;
    // button: 0 left, 1 middle, 2 right.
    virtual bool IsMouseButtonDown(int button) = 0;

    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() = 0;

    // The window's client area: its origin in screen coordinates and size.
    virtual PAL::ScreenRect GetClientArea(const PAL::Window& window) = 0;
};

// Makes source the current one (not owned; it must outlive its use). Null
// restores the SDL source.
void SetInputSource(InputSource* source);
InputSource& GetInputSource();
// Changes at every SetInputSource, so that what a reader remembers of one
// source is never compared with another.
std::uint32_t GetInputSourceGeneration();

} // namespace Input
