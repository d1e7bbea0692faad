/*
 * Reads input through the running game's devices; each query answers false, as a key or button
 * that is up, when there is no game or no device. MouseActivity compares the pointer with the
 * position stored at the last Track or TakePosition.
 */
#include "game/common/GameInput.h"

#include "framework/Game.h"
#include "gui/HUD.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

namespace {

Input::Keyboard* GameKeyboard()
{
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    return game ? game->GetKeyboard() : nullptr;
}

} // namespace

Input::Mouse* GameMouse()
{
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    return game ? game->GetMouse() : nullptr;
}

bool IsKeyPressed(int key)
{
    const Input::Keyboard* keyboard = GameKeyboard();
    return keyboard && keyboard->IsPressed(key);
}

bool IsKeyTriggered(int key)
{
    const Input::Keyboard* keyboard = GameKeyboard();
    return keyboard && keyboard->IsTriggered(key);
}

bool IsMouseButtonPressed(int button)
{
    const Input::Mouse* mouse = GameMouse();
    return mouse && mouse->IsPressed(button);
}

bool IsMouseButtonTriggered(int button)
{
    const Input::Mouse* mouse = GameMouse();
    return mouse && mouse->IsTriggered(button);
}

void SetGuiCursorVisible(bool visible)
{
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(visible);
}

void MouseActivity::TakePosition()
{
    if (const Input::Mouse* mouse = GameMouse()) {
        lastX_ = mouse->GetPositionX();
        lastY_ = mouse->GetPositionY();
    }
}

void MouseActivity::Track()
{
    const Input::Mouse* mouse = GameMouse();
    // Without a mouse the stored position is kept, so the first Track once a mouse exists compares
    // against it.
    if (!mouse) {
        active_ = false;
        return;
    }
    const int x = mouse->GetPositionX();
    const int y = mouse->GetPositionY();
    // Holding button 0 keeps the mouse active while still; last (100, 50), now (100, 50) with
    // nothing held gives inactive.
    active_ = x != lastX_ || y != lastY_ || mouse->IsPressed(0);
    lastX_ = x;
    lastY_ = y;
}
