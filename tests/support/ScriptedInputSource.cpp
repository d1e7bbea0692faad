/*
 * Holds keys, buttons, toggles and the cursor as a test sets them, and reports them through the
 * InputSource calls. A press is counted only when a key or button goes from up to down. ReleaseAll
 * clears what is held but keeps the counts and toggles.
 */
#include "tests/support/ScriptedInputSource.h"

#include "platform/EngineKeyTable.h"

namespace Input {

ScriptedInputSource::~ScriptedInputSource()
{
    // Clears the current source only when it is this one, so another installed source stays
    // current.
    if (&GetInputSource() == this)
        SetInputSource(nullptr);
}

void ScriptedInputSource::SetKey(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(keys_.size()))
        return;
    // A repeated down counts once: down, down, up, down counts two presses.
    if (down && !keys_[virtualKey])
        ++pressCounts_[virtualKey];
    keys_[virtualKey] = down;
}

void ScriptedInputSource::SetEngineKey(int engineKey, bool down)
{
    if (IsEngineKey(engineKey))
        SetKey(kEngineKeyTable[engineKey], down);
}

void ScriptedInputSource::SetButton(int button, bool down)
{
    if (button < 0 || button >= kMouseButtonCount)
        return;
    // A button's press is counted under its virtual key, next to the keyboard's counts.
    if (down && !buttons_[button])
        ++pressCounts_[kMouseButtonKeys[button]];
    buttons_[button] = down;
}

void ScriptedInputSource::ReleaseAll()
{
    keys_.fill(false);
    buttons_.fill(false);
}

void ScriptedInputSource::GetKeyState(KeyState& state)
{
    for (std::size_t code = 0; code < state.size(); ++code)
        state[code] = keys_[code] ? kKeyDownBit : 0;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (buttons_[button])
            state[kMouseButtonKeys[button]] |= kKeyDownBit;
    }
    // Runs after keys and buttons are filled in, so it sees the sided keys set just above.
    AddGenericModifiers(state);
}

void ScriptedInputSource::SetCursorPosition(const PAL::Window&, PAL::ScreenPoint position)
{
    cursor_ = position;
    cursorMoves_.push_back(position);
}

bool ScriptedInputSource::IsMouseButtonDown(int button)
{
    return button >= 0 && button < kMouseButtonCount && buttons_[button];
}

void ScriptedInputSource::ShowCursor(bool show)
{
    cursorShown_ = show;
    showCursorCalls_.push_back(show);
}

PAL::ScreenRect ScriptedInputSource::GetClientArea(const PAL::Window&)
{
    return clientArea_;
}

} // namespace Input
