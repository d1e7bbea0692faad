#pragma once

namespace Input {
class Mouse;
}

// The running game's keyboard, mouse and GUI cursor as the screens and panels
// read them; without a game (or its device) a key or button is up.

Input::Mouse* GameMouse();
bool IsKeyPressed(int key);
bool IsKeyTriggered(int key);
bool IsMouseButtonPressed(int button);
bool IsMouseButtonTriggered(int button);
void SetGuiCursorVisible(bool visible);

// The menus' mouse rule: the mouse is active in an update in which the
// pointer moved since the last one or the left button is held, so a pointer
// resting over an entry selects nothing.
class MouseActivity
{
public:
    // The current position as the last one: no move is seen until it changes.
    void TakePosition();
    // Once per update, before the input is read.
    void Track();
    bool IsActive() const { return active_; }

private:
    bool active_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
};
