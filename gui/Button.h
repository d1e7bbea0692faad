#pragma once

#include "gui/SkinnedControl.h"
#include "renderer/ITexture.h"
#include "renderer/TextRenderContext.h"

#include <array>
#include <cstdint>

namespace GUI {

// A push button: a skin image whose frame follows the visual state, with
// the text centred in the skin's centre cell, and a drop-down arrow for a
// button that hands its focus to its parent (a part of a composite
// control).
class Button : public SkinnedControl
{
    KEL_CREATABLE_CLASS(Button, "GUI::Button")

public:
    // "DefaultButtonSkin" at 75 by 25 (the control stays 64 by 64 until it
    // is resized) in "DefaultFont"; only the control part while the HUD
    // loads.
    Button();

    // As "Button".
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // The control, the five frames and the state, the skin image.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    void SetNormalFrame(std::int32_t frame) { frameForState_[kNormal] = frame; }
    void SetPressedFrame(std::int32_t frame) { frameForState_[kPressed] = frame; }
    void SetHoverFrame(std::int32_t frame) { frameForState_[kHovered] = frame; }
    void SetDisabledFrame(std::int32_t frame) { frameForState_[kDisabled] = frame; }
    void SetFocusedFrame(std::int32_t frame) { frameForState_[kFocused] = frame; }
    // Shows the state's frame now, after the frames changed.
    void RefreshSkin();
    // The skin image shows the current state's frame.
    void ApplyStateFrame();
    std::int32_t GetState() const { return state_; }

    void Draw(float dt) override;

protected:
    // The state shows at the next draw.
    void ShowState(std::int32_t state) override { state_ = state; }
    // Pressed into focus, it stays pressed until the release.
    bool KeepsStateOnFocus() const override;

private:
    void LoadOverlay();
    void DrawCaption(const NRectangle& clip, float opacity);
    void DrawArrow(const NRectangle& clip, float opacity);

    // The frame of each visual state.
    std::array<std::int32_t, kStates> frameForState_{0, 1, 2, 4, 3};
    std::int32_t state_ = kNormal;
    Core::SmartPointer<Engine::TextRenderContext> overlayItem_;
    Core::SmartPointer<Renderer::ITexture> overlayTexture_;
    Core::SmartPointer<Renderer::ITexture> overlayDisabledTexture_;
};

} // namespace GUI
