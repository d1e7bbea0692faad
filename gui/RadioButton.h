#pragma once

#include "gui/SkinnedControl.h"

#include <cstdint>

namespace GUI {

// A two-state control grouped with the radio buttons of its parent:
// checking one unchecks the others. Its skin holds five frames of visual
// states for the unchecked button and the same five, 5 higher, checked.
class RadioButton : public SkinnedControl
{
    KEL_CREATABLE_CLASS(RadioButton, "GUI::RadioButton")

public:
    // 13 by 13, "DefaultRadioButtonSkin" (the skin name itself stays
    // empty); only the control part while the HUD loads.
    RadioButton();

    // As "RadioButton".
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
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

    // When enabled: checks it, then raises the click.
    void Click() override;
    void Draw(float dt) override;

    ControlEvent OnCheckedChanged;

protected:
    // At once, in the frames of the checked flag.
    void ShowState(std::int32_t state) override;

private:
    bool checked_ = false;
};

} // namespace GUI
