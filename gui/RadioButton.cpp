#include "gui/RadioButton.h"

#include "core/ClassRegistry.h"
#include "core/File.h"
#include "gui/ResourcePaths.h"

namespace GUI {

RadioButton::RadioButton()
{
    if (IsHudLoading())
        return;
    StoreSize(13.0f, 13.0f);
    skinImage_ = new GuiImage(GetSkinPath("DefaultRadioButtonSkin"), 13.0f, 13.0f);
    Show(IsFocused() ? kFocusedLook : kNormalLook);
}

void RadioButton::Register()
{
    Core::ClassRegistrar::Add(kClassName, &RadioButton::Create);
}

void RadioButton::Show(Look look)
{
    ShowFrame(look + (checked_ ? kCheckedOffset : 0));
}

void RadioButton::SetChecked(bool checked)
{
    if (!checked_ && checked) {
        checked_ = true;
        CheckedChanged();
        if (Control* parent = GetParent()) {
            for (int i = 0; i < parent->GetChildCount(); ++i) {
                auto* sibling = dynamic_cast<RadioButton*>(parent->GetChild(i));
                if (sibling && sibling != this && sibling->checked_)
                    sibling->SetChecked(false);
            }
        }
    } else {
        checked_ = checked;
    }
    if (IsFocused())
        Show(kFocusedLook);
    else
        Show(IsEnabledWithAncestors() ? kNormalLook : kDisabledLook);
}

void RadioButton::CheckFirstOf(Control& parent)
{
    RadioButton* first = nullptr;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        auto* radio = dynamic_cast<RadioButton*>(parent.GetChild(i));
        if (!radio)
            continue;
        if (radio->checked_)
            return;
        if (!first && radio->IsEnabledWithAncestors())
            first = radio;
    }
    if (first)
        first->SetChecked(true);
}

void RadioButton::Click()
{
    if (!IsEnabledWithAncestors())
        return;
    SetChecked(true);
    Control::Click();
}

void RadioButton::MouseEnter()
{
    if (!IsEnabledWithAncestors())
        return;
    Show(kHoveredLook);
    Control::MouseEnter();
}

void RadioButton::MouseLeave()
{
    if (!IsEnabledWithAncestors())
        return;
    Show(IsFocused() ? kFocusedLook : kNormalLook);
    Control::MouseLeave();
}

void RadioButton::MouseUp(MouseEvent* event)
{
    if (!IsEnabledWithAncestors())
        return;
    Show(kHoveredLook);
    Control::MouseUp(event);
}

void RadioButton::MouseDown(MouseEvent* event)
{
    if (!IsEnabledWithAncestors())
        return;
    Show(kPressedLook);
    Control::MouseDown(event);
}

void RadioButton::FocusGained()
{
    if (!IsEnabledWithAncestors())
        return;
    Control::FocusGained();
    Show(kFocusedLook);
}

void RadioButton::FocusLost()
{
    if (!IsEnabledWithAncestors())
        return;
    Control::FocusLost();
    Show(kNormalLook);
}

void RadioButton::EnabledChanged()
{
    Show(IsEnabledWithAncestors() ? kNormalLook : kDisabledLook);
}

void RadioButton::Draw(float)
{
    if (IsVisibleWithAncestors())
        DrawSkin();
}

void RadioButton::Write(Core::File& file)
{
    Control::Write(file);
    file.WriteObject(skinImage_.Get());
    file.WriteBool(checked_);
}

void RadioButton::Read(Core::File& file)
{
    Control::Read(file);
    const Core::SmartPointer<GuiImage> skin(file.ReadObjectAs<GuiImage>());
    bool checked = false;
    file.ReadBool(checked);
    if (file.HasFailed())
        return;
    skinImage_ = skin;
    checked_ = checked;
}

} // namespace GUI
