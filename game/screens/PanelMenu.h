#pragma once

#include "framework/StepTime.h"
#include "game/common/GameInput.h"
#include "game/common/GameUtilities.h"
#include "math/Vector2D.h"

#include <array>
#include <cstddef>
#include <initializer_list>

class MountedSpriteClass;
class MountedTextClass;

namespace Kelvane {
class GameObject;
}

// A camera-mounted sprite or text as the panels see it: something with an
// opacity that moves through its mount offset. Empty when the level content
// lacks the object; every operation on an empty one does nothing.
class PanelObject
{
public:
    PanelObject() = default;
    PanelObject(MountedSpriteClass* sprite);
    PanelObject(MountedTextClass* text);

    explicit operator bool() const { return object_ != nullptr; }
    void SetOpacity(float opacity) const;
    Math::Vector2D GetMountOffset() const;
    void SetMountOffset(const Math::Vector2D& offset) const;

private:
    Kelvane::GameObject* object_ = nullptr;
    MountedSpriteClass* sprite_ = nullptr;
    MountedTextClass* text_ = nullptr;
};

// Opacity of each object that exists.
void SetOpacities(std::initializer_list<PanelObject> objects, float opacity);

// The objects a panel slides as one: their mount offsets when the slide
// began, and each step placed between two shifts of y from there.
template <std::size_t N>
class PanelSlide
{
public:
    std::array<PanelObject, N> objects;

    // Takes the current offsets as the starts.
    void Begin()
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (objects[i])
                starts_[i] = objects[i].GetMountOffset();
        }
    }
    // y eased from start + fromShift to start + toShift over duration; not clamped.
    void Place(float t, float duration, float fromShift, float toShift) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            const Math::Vector2D& start = starts_[i];
            objects[i].SetMountOffset({start.x, EaseOutCubic(t, duration, start.y + fromShift, start.y + toShift)});
        }
    }

private:
    std::array<Math::Vector2D, N> starts_{};
};

// What the three panels' menus do alike: the mouse-active rule, the items
// (sprites top to bottom), the selection, Up and Down, the hover test, the
// click and the selector's slide between items.
class PanelMenu
{
public:
    static constexpr std::size_t kMaxItems = 4;
    // The selector's slide between two items.
    static constexpr float kSelectorSlideSeconds = 0.5f;

    // The cursor position as the last one, so the first update sees no move.
    void TakeCursorPosition();
    // Every frame before the machine: active when the cursor moved since the
    // last call or the left button is held.
    void TrackMouse();
    bool IsMouseActive() const { return mouse_.IsActive(); }

    // The page's items in selection order; null for those the content lacks.
    void SetItems(std::initializer_list<MountedSpriteClass*> items);
    void SetSelector(MountedSpriteClass* selector) { selector_ = selector; }
    // The selector at rest on the row y (position and mount offset).
    void PlaceSelector(float y) const;

    // On entering an input page: no selector slide running, the cursor
    // shown, no click pending.
    void Enter();
    // On leaving it: the cursor hidden, no click pending.
    void Leave();
    // One frame of input: Up, else Down, else the mouse; then the selector's slide.
    void Update(float dt);
    // Enter went down this frame or a click landed in an earlier one.
    bool IsConfirmed() const;
    // The item is chosen and confirmed.
    bool Confirms(int item) const { return selection_ == item && IsConfirmed(); }
    // The same, playing "enter" from its start when it holds.
    bool ConfirmsWithSound(int item) const;

    int GetSelection() const { return selection_; }
    void SetSelection(int selection) { selection_ = selection; }
    void ClearClick() { clicked_ = false; }
    // Where the selector slides from and to.
    void SetSlide(float startY, float targetY);

private:
    void Choose(int item);

    std::array<MountedSpriteClass*, kMaxItems> items_{};
    std::size_t itemCount_ = 0;
    MountedSpriteClass* selector_ = nullptr;
    int selection_ = 0;
    bool clicked_ = false;
    MouseActivity mouse_;
    Kelvane::StepTime slideTimer_{kSelectorSlideSeconds};
    float startY_ = 0.0f;
    float targetY_ = 0.0f;
};
