/*
 * A radio button built on the shared skinned-control base. It maps each visual state to a skin
 * frame, offset by its checked flag. Checking always goes through SetChecked, which raises the
 * event, unchecks the other checked radio buttons of the same parent and redraws the state. Click
 * and CheckFirstOf both lead there.
 */
#include "gui/RadioButton.h"

#include "core/File.h"
#include "gui/ResourcePaths.h"

#include <array>

namespace GUI {

namespace {

// The unchecked frame of each visual state; the checked ones follow, in the
// same order.
constexpr std::array<std::int32_t, SkinnedControl::kStates> kUncheckedFrames{1, 4, 3, 2, 0};
constexpr std::int32_t kCheckedOffset = 5;

} // namespace

RadioButton::RadioButton()
{
    // While the HUD loads, the size and skin image are not set up here.
    if (IsHudLoading())
        return;
    StoreSize(13.0f, 13.0f);
    skinImage_ = new GuiImage(GetSkinPath("DefaultRadioButtonSkin"), 13.0f, 13.0f);
    ShowState(IsFocused() ? kFocused : kNormal);
}

void RadioButton::ShowState(std::int32_t state)
{
    // E.g. kHovered (2) maps to frame 3, and to frame 3 + 5 = 8 when checked.
    ShowFrame(kUncheckedFrames[static_cast<std::size_t>(state)] + (checked_ ? kCheckedOffset : 0));
}

void RadioButton::SetChecked(bool checked)
{
    // Only a change from unchecked to checked raises the event and clears siblings. Unchecking, or
    // checking an already checked button, only stores the flag.
    if (!checked_ && checked) {
        checked_ = true;
        CheckedChanged();
        if (Control* parent = GetParent()) {
            for (int i = 0; i < parent->GetChildCount(); ++i) {
                auto* sibling = dynamic_cast<RadioButton*>(parent->GetChild(i));
                // The sibling goes through the plain branch, so it raises no event and starts no
                // further clearing.
                if (sibling && sibling != this && sibling->checked_)
                    sibling->SetChecked(false);
            }
        }
    } else {
        checked_ = checked;
    }
    // The look is refreshed in every branch, because the frame depends on the flag.
    if (IsFocused())
        ShowState(kFocused);
    else
        ShowState(IsEnabledWithAncestors() ? kNormal : kDisabled);
}

void RadioButton::CheckFirstOf(Control& parent)
{
    RadioButton* first = nullptr;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        auto* radio = dynamic_cast<RadioButton*>(parent.GetChild(i));
        if (!radio)
            continue;
        // One checked button anywhere among the children makes the call do nothing.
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
    // Everything is read into locals first, and nothing is stored when the file failed part way.
    const Core::SmartPointer<GuiImage> skin(file.ReadObjectAs<GuiImage>());
    bool checked = false;
    file.ReadBool(checked);
    if (file.HasFailed())
        return;
    skinImage_ = skin;
    checked_ = checked;
}

} // namespace GUI
