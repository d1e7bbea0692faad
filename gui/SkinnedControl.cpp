/*
 * Passes each control change on to the skin image, and turns mouse, focus and enabled changes into
 * calls of the derived ShowState. Click and mouse events reach Control only while the control and
 * its ancestors are enabled. Enter, leave, up and down also change the shown state before passing
 * on. Each use of the image first checks that there is one.
 */
#include "gui/SkinnedControl.h"

#include "gui/ResourcePaths.h"

namespace GUI {

void SkinnedControl::SetPosition(const Math::Vector2D& position)
{
    Control::SetPosition(position);
    // Where the control stands on the screen, also for a child.
    if (skinImage_)
        skinImage_->SetPosition(GetGlobalPosition());
}

void SkinnedControl::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    if (skinImage_)
        skinImage_->SetVisible(visible);
}

void SkinnedControl::SetModulationColor(const Math::Color& color)
{
    Control::SetModulationColor(color);
    // The control's colour: what it refused, the image does not take.
    if (skinImage_)
        skinImage_->SetColor(GetModulationColor());
}

void SkinnedControl::Click()
{
    // A disabled control swallows the click, so Control's handlers never see it.
    if (IsEnabledWithAncestors())
        Control::Click();
}

void SkinnedControl::CustomEvent()
{
    if (IsEnabledWithAncestors())
        Control::CustomEvent();
}

void SkinnedControl::MouseClick()
{
    if (IsEnabledWithAncestors())
        Control::MouseClick();
}

void SkinnedControl::MouseDoubleClick()
{
    if (IsEnabledWithAncestors())
        Control::MouseDoubleClick();
}

void SkinnedControl::MouseHover()
{
    if (IsEnabledWithAncestors())
        Control::MouseHover();
}

void SkinnedControl::MouseMove(MouseEvent* event)
{
    if (IsEnabledWithAncestors())
        Control::MouseMove(event);
}

void SkinnedControl::MouseEnter()
{
    if (!IsEnabledWithAncestors())
        return;
    ShowState(kHovered);
    Control::MouseEnter();
}

void SkinnedControl::MouseLeave()
{
    if (!IsEnabledWithAncestors())
        return;
    // Leaving returns to the focused look if the control still has focus, else to normal.
    ShowState(IsFocused() ? kFocused : kNormal);
    Control::MouseLeave();
}

void SkinnedControl::MouseUp(MouseEvent* event)
{
    if (!IsEnabledWithAncestors())
        return;
    ShowState(kHovered);
    Control::MouseUp(event);
}

void SkinnedControl::MouseDown(MouseEvent* event)
{
    if (!IsEnabledWithAncestors())
        return;
    // The pressed look is shown before Control's handlers run.
    ShowState(kPressed);
    Control::MouseDown(event);
}

void SkinnedControl::FocusGained()
{
    if (!IsEnabledWithAncestors())
        return;
    // The base runs first. A derived KeepsStateOnFocus returning true leaves the current look,
    // e.g. pressed, in place.
    Control::FocusGained();
    if (!KeepsStateOnFocus())
        ShowState(kFocused);
}

void SkinnedControl::FocusLost()
{
    // Unlike gaining focus, the base hears of the loss even while disabled.
    Control::FocusLost();
    // A disabled control keeps its disabled look.
    if (IsEnabledWithAncestors())
        ShowState(kNormal);
}

void SkinnedControl::EnabledChanged()
{
    // Enabling always returns to the normal look, even when the control is focused or hovered.
    ShowState(IsEnabledWithAncestors() ? kNormal : kDisabled);
}

void SkinnedControl::OpacityChanged()
{
    // The effective opacity, not the control's own value, goes to the image.
    if (skinImage_)
        skinImage_->SetOpacity(GetEffectiveOpacity());
}

void SkinnedControl::Resized()
{
    if (skinImage_) {
        skinImage_->SetWidth(GetWidth());
        skinImage_->SetHeight(GetHeight());
    }
    Control::Resized();
}

void SkinnedControl::ReloadSkin()
{
    if (skinImage_)
        skinImage_ = skinImage_->CloneWithSkin(GetSkinPath(GetSkinName()));
}

void SkinnedControl::UpdatePosition()
{
    if (skinImage_)
        skinImage_->SetPosition(GetGlobalPosition());
    Control::UpdatePosition();
}

void SkinnedControl::DrawSkin()
{
    if (!skinImage_)
        return;
    // The depth is copied on every draw, so a depth change needs no notification.
    skinImage_->SetDepth(GetDepth());
    skinImage_->Draw(GetParentClipRectangle());
}

void SkinnedControl::ShowFrame(std::int32_t frame)
{
    if (skinImage_)
        skinImage_->SetFrame(frame);
}

} // namespace GUI
