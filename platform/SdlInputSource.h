#pragma once

#include "platform/InputSource.h"

#include <cstdint>
#include <span>

union SDL_Event;

namespace Input {

// The virtual-key state of one moment of SDL's devices. scancodes is SDL's
// keyboard state indexed by scancode, read positionally with US meanings;
// mouseButtons is SDL's button mask; modifiers is SDL's modifier state, of
// which Num Lock picks numpad or navigation codes for the keypad.
void FillVkState(std::span<const std::uint8_t> scancodes, std::uint32_t mouseButtons, std::uint32_t modifiers,
                 KeyState& state);

// The real keyboard and mouse through SDL. The cursor is read and set in
// screen coordinates.
class SdlInputSource : public InputSource
{
public:
    // Counts a key or button press event for GetPressCounts; key repeats do
    // not count. The message pump hands it every event it takes, on the
    // main thread.
    static void NotePress(const SDL_Event& event);

    void GetKeyState(KeyState& state) override;
    void GetPressCounts(PressCounts& counts) override;
    bool IsCapsLockOn() override;
    bool IsNumLockOn() override;
    PAL::ScreenPoint GetCursorPosition() override;
    void SetCursorPosition(const PAL::Window& window, PAL::ScreenPoint position) override;
    bool IsMouseButtonDown(int button) override;
    void ShowCursor(bool show) override;
    bool IsCursorShown() override;
    PAL::ScreenRect GetClientArea(const PAL::Window& window) override;
};

} // namespace Input
