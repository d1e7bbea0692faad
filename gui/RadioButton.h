#pragma once

#include "gui/SkinnedControl.h"

#include <cstdint>

namespace GUI {

// A two-state control grouped with the radio buttons of its parent:
// checking one unchecks the others. Its skin holds five frames of visual
// states for the unchecked button and the same five, 5 higher, checked.
class RadioButton : public SkinnedControl
{
public:
    static constexpr const char* kClassName = "GUI::RadioButton";

    // 13 by 13, "DefaultRadioButtonSkin" (the skin name itself stays
    // empty); only the control part while the HUD loads.
    RadioButton();

    static Core::Object* Create() { return new RadioButton(); }
    static void Register();
    // As "RadioButton".
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    const char* GetClassName() const override { return kClassName; }
    int GetSize() const override { return static_cast<int>(sizeof(RadioButton)); }
    // The control, the skin image, the checked flag.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Checking raises CheckedChanged and unchecks the checked siblings
    // silently; unchecking raises nothing.
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    virtual void CheckedChanged() { OnCheckedChanged.Raise(this); }

    // Checks the first of its radio buttons that is enabled, when none of
    // them is checked.
    static void CheckFirstOf(Control& parent);

    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseUp(MouseEvent* event) override;
    void MouseDown(MouseEvent* event) override;
    void FocusGained() override;
    void FocusLost() override;
    void EnabledChanged() override;
    void Draw(float dt) override;

    ControlEvent OnCheckedChanged;

private:
    // Unchecked frames: focused, normal, disabled, hovered, pressed.
    enum Look : std::int32_t
    {
        kFocusedLook = 0,
        kNormalLook = 1,
        kDisabledLook = 2,
        kHoveredLook = 3,
        kPressedLook = 4,
    };
    static constexpr std::int32_t kCheckedOffset = 5;

    void Show(Look look);

    bool checked_ = false;
};

} // namespace GUI
