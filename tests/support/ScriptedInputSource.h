#pragma once

#include "platform/InputSource.h"

#include <array>
#include <vector>

namespace Input {

// An input source a test or a headless run sets up by hand: keys, toggles,
// cursor, buttons and the client area it reports for any window. It keeps
// the cursor moves and show/hide calls made through it. Like the SDL source,
// a held sided Shift, Ctrl or Alt also shows its generic code, a held button
// its virtual key, and every key or button set down while it was up counts
// one press, so a key set down and up again between two polls is a tap the
// readers see. Destroying the current source puts the SDL source back.
class ScriptedInputSource : public InputSource
{
public:
    ScriptedInputSource() = default;
    ~ScriptedInputSource() override;
    ScriptedInputSource(const ScriptedInputSource&) = delete;
    ScriptedInputSource& operator=(const ScriptedInputSource&) = delete;

    // Makes this the current source.
    void Install() { SetInputSource(this); }

    void SetKey(int virtualKey, bool down);
    // By engine key index; nothing outside the engine's table.
    void SetEngineKey(int engineKey, bool down);
    void SetCapsLock(bool on) { capsLock_ = on; }
    void SetNumLock(bool on) { numLock_ = on; }
    void SetCursor(int x, int y) { cursor_ = {x, y}; }
    // button: 0 left, 1 middle, 2 right.
    void SetButton(int button, bool down);
    // Every key and button up.
    void ReleaseAll();
    void SetClientArea(const PAL::ScreenRect& area) { clientArea_ = area; }

    // Screen positions given to SetCursorPosition, in order.
    const std::vector<PAL::ScreenPoint>& GetCursorMoves() const { return cursorMoves_; }
    // The argument of each ShowCursor call, in order.
    const std::vector<bool>& GetShowCursorCalls() const { return showCursorCalls_; }

    void GetKeyState(KeyState& state) override;
    void GetPressCounts(PressCounts& counts) override { counts = pressCounts_; }
    bool IsCapsLockOn() override { return capsLock_; }
    bool IsNumLockOn() override { return numLock_; }
    PAL::ScreenPoint GetCursorPosition() override { return cursor_; }
    void SetCursorPosition(const PAL::Window& window, PAL::ScreenPoint position) override;
    bool IsMouseButtonDown(int button) override;
    void ShowCursor(bool show) override;
    bool IsCursorShown() override { return cursorShown_; }
    PAL::ScreenRect GetClientArea(const PAL::Window& window) override;

private:
    std::array<bool, 256> keys_{};
    std::array<bool, kMouseButtonCount> buttons_{};
    PressCounts pressCounts_{};
    bool capsLock_ = false;
    bool numLock_ = false;
    PAL::ScreenPoint cursor_;
    bool cursorShown_ = true;
    PAL::ScreenRect clientArea_;
    std::vector<PAL::ScreenPoint> cursorMoves_;
    std::vector<bool> showCursorCalls_;
};

} // namespace Input
