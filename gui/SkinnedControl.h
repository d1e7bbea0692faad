#pragma once

#include "core/SmartPointer.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

namespace GUI {

// A control drawn as one skin image that follows the control's place,
// size, colour, opacity and visibility: the part buttons and radio buttons
// share. A disabled one raises none of its plain mouse events. Without a
// skin image (a stored one that was missing) it draws nothing.
class SkinnedControl : public Control
{
public:
    void SetPosition(const Math::Vector2D& position) override;
    void SetVisible(bool visible) override;
    void SetModulationColor(const Math::Color& color) override;
    void CustomEvent() override;
    void MouseClick() override;
    void MouseDoubleClick() override;
    void MouseHover() override;
    void MouseMove(MouseEvent* event) override;
    void OpacityChanged() override;
    void Resized() override;
    // A new image of the skin of the skin name, with the old one's settings.
    void ReloadSkin() override;
    void UpdatePosition() override;

    GuiImage* GetSkinImage() const { return skinImage_.Get(); }

protected:
    SkinnedControl() = default;

    // The skin image at the control's depth, clipped as the parent clips.
    void DrawSkin();
    void ShowFrame(std::int32_t frame);

    Core::SmartPointer<GuiImage> skinImage_;
};

} // namespace GUI
