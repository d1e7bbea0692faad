// The per-frame update of a control: events from the mouse and the
// keyboard, the focus and activation of a press, and the children.
#include "gui/Control.h"

#include "gui/Graphics.h"
#include "gui/HUD.h"
#include "gui/RadioButton.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <algorithm>

namespace GUI {

namespace {

constexpr int kMouseButtons = 3;

// The first of buttons 0 to 2 for which test holds, or -1.
template <typename Test>
int FirstButton(Test test)
{
    const Input::Mouse* mouse = Input::GetMouse();
    for (int button = 0; mouse && button < kMouseButtons; ++button) {
        if (test(*mouse, button))
            return button;
    }
    return -1;
}

// Released at the last update: up and no longer held, or up and pressed
// again, the new press keeping the release's "up". A button pressed at the
// update after its release reads the same while that press is new, but the
// update of the release ended the press already. Held after a new press,
// the "up" that stays set is no release.
bool WasReleased(const Input::Mouse& mouse, int button)
{
    return mouse.IsUp(button) && (!mouse.IsPressed(button) || mouse.IsDown(button));
}

bool KeyWentDown(int key)
{
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    return keyboard && keyboard->IsTriggered(key);
}

} // namespace

// Focus, activation and selection of a press.

void Control::Activate()
{
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    Control* top = GetTopLevel();
    if (top == hud->GetActiveForm())
        return;
    if (hud->GetTopmostTopLevelControl())
        hud->SetFrontForm(top);
    if (Control* active = hud->GetActiveForm())
        active->FocusLost();
    hud->SetActiveForm(top);
    top->FocusGained();
}

void Control::Select()
{
    HUD* hud = HUD::GetInstance();
    if (!hud || !TakesInput())
        return;
    hud->SetSelectedControl(this);
    if (parent_)
        parent_->rememberedChild_ = this;
}

void Control::RestoreSelection()
{
    const bool stillChild = std::any_of(children_.begin(), children_.end(), [this](const auto& child) {
        return child.Get() == rememberedChild_;
    });
    if (!stillChild) {
        rememberedChild_ = nullptr;
        return;
    }
    HUD* hud = HUD::GetInstance();
    if (hud && rememberedChild_->TakesInput())
        hud->SetSelectedControl(rememberedChild_);
}

// The update.

MouseEvent Control::MakeEvent(std::int32_t button) const
{
    MouseEvent event;
    event.button = button;
    event.x = mousePosition_.x;
    event.y = mousePosition_.y;
    return event;
}

void Control::HoverStep()
{
    if (PassesModalTest() && mouseOver_ && mousePosition_ == previousMousePosition_)
        MouseHover();
}

void Control::MoveStep()
{
    if (!PassesModalTest() || !mouseOver_ || mousePosition_ == previousMousePosition_)
        return;
    const Input::Mouse* mouse = Input::GetMouse();
    std::int32_t button = 3;
    if (mouse && mouse->IsPressed(0))
        button = 0;
    else if (mouse && mouse->IsDown(2))
        button = 2;
    else if (mouse && mouse->IsDown(1))
        button = 1;
    MouseEvent event = MakeEvent(button);
    MouseMove(&event);
}

void Control::MouseDownHandling()
{
    if (!mouseOver_)
        return;
    const int button = FirstButton([](const Input::Mouse& mouse, int b) { return mouse.IsDown(b); });
    if (button < 0)
        return;
    // A press outside the modal form raises nothing; the modal form flashes.
    if (!PassesModalTest()) {
        if (HUD* hud = HUD::GetInstance())
            hud->FlashModalForm();
        return;
    }
    pressedInside_ = true;
    MouseEvent event = MakeEvent(button);
    MouseDown(&event);
}

void Control::MouseUpHandling()
{
    if (!pressedInside_)
        return;
    const int button = FirstButton(WasReleased);
    if (button < 0)
        return;
    pressedInside_ = false;
    // The release always ends the press (and a drag); a control hidden,
    // disabled or shut out by a modal form since the press gives no click.
    if (mouseInside_ && TakesInput() && PassesModalTest()) {
        if (clickPending_ && doubleClickMinimum_ <= timeSinceClick_ && timeSinceClick_ <= doubleClickMaximum_) {
            clickPending_ = false;
            DoubleClick();
            MouseDoubleClick();
        } else {
            clickPending_ = true;
            Click();
            MouseClick();
        }
        timeSinceClick_ = 0.0f;
    }
    MouseEvent event = MakeEvent(button);
    MouseUp(&event);
}

void Control::Update(float dt)
{
    HUD* hud = HUD::GetInstance();
    if (childToRaise_) {
        const Core::SmartPointer<Control> raised = childToRaise_;
        childToRaise_ = nullptr;
        const auto found = std::find_if(children_.begin(), children_.end(),
                                        [&raised](const auto& child) { return child.Get() == raised.Get(); });
        if (found != children_.end()) {
            children_.erase(found);
            children_.push_back(raised);
        }
    }

    if (hud)
        hud->NextDepth();
    TakeDepth();

    if (!removedChildren_.empty()) {
        const std::vector<Core::SmartPointer<Control>> removed = std::move(removedChildren_);
        removedChildren_.clear();
        for (const Core::SmartPointer<Control>& child : removed) {
            if (child.Get() == this)
                continue;
            Forget(child.Get());
            SortTabOrder();
            if (hud)
                hud->UnregisterControl(child.Get());
        }
    }

    if (firstUpdatePending_) {
        // A control of an inactive form or of a container without the
        // focus takes none: one control holds it.
        if (FocusStandsHere())
            FocusFirst();
        RadioButton::CheckFirstOf(*this);
        firstUpdatePending_ = false;
    }

    const bool hovered = hud && hud->GetHoveredControl() == this;
    mouseOver_ = hovered;
    mousePosition_ = Graphics::GetMousePosition();

    // A hidden or disabled form keeps its focus but takes no keys.
    const bool takesKeys = TakesInput();
    if (takesKeys && !parent_ && hud && hud->GetActiveForm() == this && KeyWentDown(Input::EngineKey::kTab))
        TabToNext();
    if (takesKeys && PassesModalTest() && focused_ && enterClicks_ && KeyWentDown(Input::EngineKey::kEnter))
        Click();

    const bool free = hud && (hud->GetPressedControl() == this || !hud->GetPressedControl());
    if (hovered && free && PassesModalTest() && IsEnabledWithAncestors() && mouseOver_) {
        if (CursorManager* manager = GetCursorManager())
            manager->SetCursor(cursor_.Get());
    }
    if (hovered && free && PassesModalTest() && mouseOver_ && !mouseInside_) {
        mouseInside_ = true;
        MouseEnter();
    }
    if (free && PassesModalTest() && !mouseOver_ && mouseInside_) {
        mouseInside_ = false;
        MouseLeave();
    }

    if (timeSinceClick_ > doubleClickMaximum_) {
        timeSinceClick_ = 0.0f;
        clickPending_ = false;
    } else if (clickPending_) {
        timeSinceClick_ += dt;
    }
    // A release ends the earlier press, with its click, before a press of
    // the same update begins a new one.
    if (hud && hud->GetPressedControl() == this)
        MouseUpHandling();
    if (hovered && free) {
        HoverStep();
        MoveStep();
        MouseDownHandling();
    }
    previousMousePosition_ = mousePosition_;
    OnUpdate(dt);
    // Children added by a handler update from the next frame.
    const std::vector<Core::SmartPointer<Control>> children = children_;
    for (const Core::SmartPointer<Control>& child : children)
        child->Update(dt);
    Draw(dt);
}

} // namespace GUI
