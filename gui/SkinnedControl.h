#pragma once

#include "core/SmartPointer.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

#include <cstdint>

namespace GUI {

// A control drawn as one skin image that follows the control's place,
// size, colour, opacity and visibility: the part buttons and radio buttons
// share. Its visual state follows the mouse, the focus and whether it is
// enabled; a disabled one shows the disabled state and raises none of its
// plain mouse events. Without a skin image (a stored one that was missing)
// it draws nothing.
class SkinnedControl : public Control
{
public:
    // Visual states.
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kPressed = 1;
    static constexpr std::int32_t kHovered = 2;
    static constexpr std::int32_t kDisabled = 3;
    static constexpr std::int32_t kFocused = 4;
    static constexpr int kStates = 5;

    void SetPosition(const Math::Vector2D& position) override;
    void SetVisible(bool visible) override;
    void SetModulationColor(const Math::Color& color) override;
    void Click() override;
    void CustomEvent() override;
    void MouseClick() override;
    void MouseDoubleClick() override;
    void MouseHover() override;
    void MouseMove(MouseEvent* event) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseUp(MouseEvent* event) override;
    void MouseDown(MouseEvent* event) override;
    void FocusGained() override;
    void FocusLost() override;
    void EnabledChanged() override;
    void OpacityChanged() override;
    void Resized() override;
    // A new image of the skin of the skin name, with the old one's settings.
    void ReloadSkin() override;
    void UpdatePosition() override;

    GuiImage* GetSkinImage() const { return skinImage_.Get(); }

protected:
    SkinnedControl() = default;

    // Shows a visual state: the derived control picks its frame.
    virtual void ShowState(std::int32_t state) = 0;
    // Whether gaining the focus leaves the state as it is.
    virtual bool KeepsStateOnFocus() const { return false; }

    // The skin image at the control's depth, clipped as the parent clips.
    void DrawSkin();
    void ShowFrame(std::int32_t frame);

    Core::SmartPointer<GuiImage> skinImage_;
};

} // namespace GUI
