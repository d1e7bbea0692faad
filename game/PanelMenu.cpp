/*
 * Drives a vertical menu of mounted sprite buttons with a sliding selector. The Up and Down keys
 * or mouse hover pick an item, and Choose sets up an eased slide of the selector's mount offset
 * toward that item. Enter, or a click over the hovered item, confirms the choice. TrackMouse must
 * run each frame before Update, because Update looks at the mouse only when it moved or button 0
 * is held. PanelObject lets panels treat mounted sprites and texts alike, and a null object does
 * nothing.
 */
#include "game/PanelMenu.h"

#include "framework/Game.h"
#include "game/GameUtilities.h"
#include "game/MountedSpriteClass.h"
#include "game/MountedTextClass.h"
#include "game/NamedSounds.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <cassert>

namespace {

// A button's hover box, centred on its offset from the middle of the
// 800 x 600 view.
constexpr float kViewHalfWidth = 400.0f;
constexpr float kViewHalfHeight = 300.0f;
constexpr float kButtonWidth = 250.0f;
constexpr float kButtonHeight = 67.0f;

Input::Mouse* GameMouse()
{
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    return game ? game->GetMouse() : nullptr;
}

bool KeyTriggered(int key)
{
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    // False when there is no game or no keyboard.
    return game && game->GetKeyboard() && game->GetKeyboard()->IsTriggered(key);
}

void SetCursorVisible(bool visible)
{
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(visible);
}

} // namespace

// object_ is set for both kinds, while only the matching one of sprite_ and text_ is set; the
// offset calls rely on that.
PanelObject::PanelObject(MountedSpriteClass* sprite)
    : object_(sprite)
    , sprite_(sprite)
{
}

PanelObject::PanelObject(MountedTextClass* text)
    : object_(text)
    , text_(text)
{
}

void PanelObject::SetOpacity(float opacity) const
{
    if (object_)
        object_->SetOpacity(opacity);
}

Math::Vector2D PanelObject::GetMountOffset() const
{
    if (sprite_)
        return sprite_->GetMountOffset();
    if (text_)
        return text_->GetMountOffset();
    // A null object reports a zero offset.
    return {};
}

void PanelObject::SetMountOffset(const Math::Vector2D& offset) const
{
    if (sprite_)
        sprite_->SetMountOffset(offset);
    else if (text_)
        text_->SetMountOffset(offset);
}

void SetOpacities(std::initializer_list<PanelObject> objects, float opacity)
{
    for (const PanelObject& object : objects)
        object.SetOpacity(opacity);
}

void PanelMenu::TakeCursorPosition()
{
    // Seeds the last position so the first TrackMouse does not mistake the cursor's resting place
    // for movement.
    if (const Input::Mouse* mouse = GameMouse()) {
        lastMouseX_ = mouse->GetPositionX();
        lastMouseY_ = mouse->GetPositionY();
    }
}

void PanelMenu::TrackMouse()
{
    const Input::Mouse* mouse = GameMouse();
    if (!mouse) {
        mouseActive_ = false;
        return;
    }
    const int x = mouse->GetPositionX();
    const int y = mouse->GetPositionY();
    // A still cursor with no button held makes the mouse inactive, which leaves the menu to the
    // keys.
    mouseActive_ = x != lastMouseX_ || y != lastMouseY_ || mouse->IsPressed(0);
    lastMouseX_ = x;
    lastMouseY_ = y;
}

void PanelMenu::SetItems(std::initializer_list<MountedSpriteClass*> items)
{
    assert(items.size() <= kMaxItems);
    // Old entries are cleared first, so a shorter list leaves no stale buttons behind.
    items_.fill(nullptr);
    itemCount_ = 0;
    for (MountedSpriteClass* item : items)
        items_[itemCount_++] = item;
}

void PanelMenu::PlaceSelector(float y) const
{
    if (!selector_)
        return;
    selector_->SetPositionY(y);
    selector_->SetPositionX(0.0f);
    // The mount offset is set as well, because the camera places mounted objects from their
    // offsets.
    selector_->SetMountOffset({0.0f, y});
}

void PanelMenu::Enter()
{
    // The timer starts at the full slide time, so no slide runs until Choose resets it to 0.
    slideTimer_ = kSelectorSlideSeconds;
    SetCursorVisible(true);
    clicked_ = false;
}

void PanelMenu::Leave()
{
    SetCursorVisible(false);
    clicked_ = false;
}

void PanelMenu::SetSlide(float startY, float targetY)
{
    startY_ = startY;
    targetY_ = targetY;
}

void PanelMenu::Choose(int item)
{
    selection_ = item;
    slideTimer_ = 0.0f;
    // The slide starts from the selector's current offset, so a choice made mid-slide carries on
    // from where the selector is; without a selector it starts from the previous target.
    startY_ = selector_ ? selector_->GetMountOffset().y : targetY_;
    // A missing item leaves the selector where it is.
    const MountedSpriteClass* sprite = items_[static_cast<std::size_t>(item)];
    targetY_ = sprite ? sprite->GetMountOffset().y : startY_;
}

void PanelMenu::Update(float dt)
{
    slideTimer_ += dt;
    // With no items, last is -1, so neither key moves the selection and the mouse loop does not
    // run.
    const int last = static_cast<int>(itemCount_) - 1;
    if (KeyTriggered(Input::EngineKey::kUp)) {
        if (selection_ > 0)
            Choose(selection_ - 1);
        // The sound plays even when the selection is already at the top and does not change.
        RestartNamedSound("selection");
    } else if (KeyTriggered(Input::EngineKey::kDown)) {
        if (selection_ < last)
            Choose(selection_ + 1);
        RestartNamedSound("selection");
    } else if (mouseActive_) {
        const Input::Mouse* mouse = GameMouse();
        // mouseActive_ is true only when TrackMouse found a mouse this frame.
        const float x = static_cast<float>(mouse->GetPositionX());
        const float y = static_cast<float>(mouse->GetPositionY());
        for (int item = 0; item <= last; ++item) {
            const MountedSpriteClass* sprite = items_[static_cast<std::size_t>(item)];
            if (!sprite)
                continue;
            const Math::Vector2D& offset = sprite->GetMountOffset();
            // Offsets are relative to the view centre, so an offset of (0, -100) gives a 250 x 67
            // box centred on (400, 200) on the screen.
            if (!IsPointInBox(x, y, offset.x + kViewHalfWidth, offset.y + kViewHalfHeight, kButtonWidth,
                              kButtonHeight))
                continue;
            if (item != selection_) {
                RestartNamedSound("selection");
                Choose(item);
            }
            // clicked_ is set only over a button and stays set until Enter or Leave.
            if (mouse->IsTriggered(0))
                clicked_ = true;
            break;
        }
    }
    if (slideTimer_ < kSelectorSlideSeconds && selector_) {
        const float x = selector_->GetMountOffset().x;
        // Only y slides: it is eased from startY_ to targetY_ over kSelectorSlideSeconds, and x
        // keeps its value.
        selector_->SetMountOffset({x, EaseOutCubic(slideTimer_, kSelectorSlideSeconds, startY_, targetY_)});
    }
}

bool PanelMenu::IsConfirmed() const
{
    // True for the Enter key this frame, or for any click over a button since Enter.
    return KeyTriggered(Input::EngineKey::kEnter) || clicked_;
}

bool PanelMenu::ConfirmsWithSound(int item) const
{
    // The enter sound plays only when the confirmation holds.
    if (!Confirms(item))
        return false;
    RestartNamedSound("enter");
    return true;
}
