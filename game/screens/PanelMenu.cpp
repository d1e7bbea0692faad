/*
 * PanelObject puts a mounted sprite or a mounted text behind one small interface, so that a panel
 * can fade and move either kind in the same way. PanelMenu runs the input of one menu page. Up and
 * Down step through the items in order. The mouse hovers over fixed-size boxes centred on each
 * item's mount offset, and a click is latched until it is cleared. After any new choice, the
 * selector's mount offset y eases toward the chosen item over kSelectorSlideSeconds.
 */
#include "game/screens/PanelMenu.h"

#include "game/common/GameInput.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "platform/EngineKeyTable.h"
#include "platform/Mouse.h"

#include <cassert>

namespace {

// A button's hover box, centred on its offset from the middle of the view.
constexpr float kButtonWidth = 250.0f;
// Each box is centred on the item's offset plus half the view, because the offsets are measured
// from the middle of the view.
constexpr float kButtonHeight = 67.0f;

} // namespace

// object_ and sprite_ hold the same pointer, so SetOpacity works through the base type while the
// offset calls go through whichever typed pointer is set.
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

// An empty object reports a zero offset, so a PanelSlide begun on it starts from the origin.
Math::Vector2D PanelObject::GetMountOffset() const
{
    if (sprite_)
        return sprite_->GetMountOffset();
    if (text_)
        return text_->GetMountOffset();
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
    mouse_.TakePosition();
}

void PanelMenu::TrackMouse()
{
    mouse_.Track();
}

// The bound is only asserted. Nulls passed in still count toward itemCount_, so Update's last
// index includes rows that the content lacks, and the hover loop skips them.
void PanelMenu::SetItems(std::initializer_list<MountedSpriteClass*> items)
{
    assert(items.size() <= kMaxItems);
    items_.fill(nullptr);
    itemCount_ = 0;
    for (MountedSpriteClass* item : items)
        items_[itemCount_++] = item;
}

// The selector's position y and its mount offset y are both set, so the rest holds whichever of
// the two is used later.
void PanelMenu::PlaceSelector(float y) const
{
    if (!selector_)
        return;
    selector_->SetPositionY(y);
    selector_->SetPositionX(0.0f);
    selector_->SetMountOffset({0.0f, y});
}

void PanelMenu::Enter()
{
    // The timer starts already at the slide's length, so Reached holds and Update moves nothing
    // until Choose restarts it.
    slideTimer_ = Kelvane::StepTime(kSelectorSlideSeconds);
    SetGuiCursorVisible(true);
    clicked_ = false;
}

void PanelMenu::Leave()
{
    SetGuiCursorVisible(false);
    clicked_ = false;
}

void PanelMenu::SetSlide(float startY, float targetY)
{
    startY_ = startY;
    targetY_ = targetY;
}

// The slide starts from the selector's current offset, so a new choice made mid-slide carries on
// smoothly from where the selector is. Without a selector, the slide starts from the old target.
void PanelMenu::Choose(int item)
{
    selection_ = item;
    slideTimer_ = Kelvane::StepTime();
    startY_ = selector_ ? selector_->GetMountOffset().y : targetY_;
    // A missing item leaves the selector where it is.
    const MountedSpriteClass* sprite = items_[static_cast<std::size_t>(item)];
    targetY_ = sprite ? sprite->GetMountOffset().y : startY_;
}

void PanelMenu::Update(float dt)
{
    slideTimer_ += dt;
    const int last = static_cast<int>(itemCount_) - 1;
    // The keys play "selection" even when the selection is already at an end; the mouse plays it
    // only when the item changes.
    if (IsKeyTriggered(Input::EngineKey::kUp)) {
        if (selection_ > 0)
            Choose(selection_ - 1);
        RestartNamedSound("selection");
    } else if (IsKeyTriggered(Input::EngineKey::kDown)) {
        if (selection_ < last)
            Choose(selection_ + 1);
        RestartNamedSound("selection");
    } else if (mouse_.IsActive()) {
        const Input::Mouse* mouse = GameMouse();
        const float x = static_cast<float>(mouse->GetPositionX());
        const float y = static_cast<float>(mouse->GetPositionY());
        // The first hovered item in order wins, and the loop stops there.
        for (int item = 0; item <= last; ++item) {
            const MountedSpriteClass* sprite = items_[static_cast<std::size_t>(item)];
            if (!sprite)
                continue;
            const Math::Vector2D& offset = sprite->GetMountOffset();
            if (!IsPointInBox(x, y, offset.x + kViewHalfWidth, offset.y + kViewHalfHeight, kButtonWidth,
                              kButtonHeight))
                continue;
            if (item != selection_) {
                RestartNamedSound("selection");
                Choose(item);
            }
            // The click counts only over an item. It stays set until Enter, Leave or ClearClick
            // clears it.
            if (mouse->IsTriggered(0))
                clicked_ = true;
            break;
        }
    }
    if (!slideTimer_.Reached(kSelectorSlideSeconds) && selector_) {
        const float x = selector_->GetMountOffset().x;
        selector_->SetMountOffset({x, EaseOutCubic(slideTimer_.Seconds(), kSelectorSlideSeconds, startY_, targetY_)});
    }
}

bool PanelMenu::IsConfirmed() const
{
    return IsKeyTriggered(Input::EngineKey::kEnter) || clicked_;
}

bool PanelMenu::ConfirmsWithSound(int item) const
{
    // The sound plays only when the item is both chosen and confirmed.
    if (!Confirms(item))
        return false;
    RestartNamedSound("enter");
    return true;
}
