#pragma once

#include "gui/Button.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"
#include "renderer/ITexture.h"
#include "renderer/TextRenderContext.h"

#include <string>

namespace GUI {

// A window of the GUI and a top-level control of the HUD: four skin images
// (caption bar, bottom, left and right borders) around a client area
// filled with a picture, the text in the caption bar, and a close button.
// It drags by its caption bar, can be modal (then a press elsewhere makes it
// flash), and shows an inactive colour while another form is active.
class Form : public Control
{
    KEL_CREATABLE_CLASS(Form, "GUI::Form")

public:
    // 256 by 256 at (0, 0) in "DefaultFormSkin" with its close button and
    // the grey picture; only the control part while the HUD loads.
    Form();

    // As "Form".
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    void Write(Core::File& file) override;
    // The close button must be a button (or none); the picture is looked
    // for in the skins folder. A number that is not finite fails the file.
    void Read(Core::File& file) override;

    void SetPosition(const Math::Vector2D& position) override;
    void SetVisible(bool visible) override;
    // Starts the drag on the caption bar.
    void MouseDown(MouseEvent* event) override;
    void MouseUp(MouseEvent* event) override;
    void Resized() override;
    void ReloadSkin() override;
    // The drag follows the mouse.
    void OnUpdate(float dt) override;
    void Draw(float dt) override;
    Math::Vector2D GetClientOrigin() const override { return {leftBorderWidth_, bottomBorderHeight_}; }
    void UpdatePosition() override;
    void OpacityChanged() override;
    // The children lose the focus, a disabled form's too, lest they hold it
    // beside the active form's; the form's own stays.
    void FocusLost() override;
    void UpdateClientRectangle() override;
    // The close button is one more reference to a child.
    std::vector<Control*> GetSingleReferences() const override;
    // Called by the HUD's AddForm.
    virtual void Added() {}
    // Called just before the form destroys itself.
    virtual void Closing() {}

    void PlaceImages();
    void SizeImages();
    void SizeCloseButton();
    void PlaceCloseButton();
    void UpdateCloseButtonVisibility();
    // The HUD's front, active and modal form; clearing it lets go.
    void SetModal(bool modal);
    bool IsModal() const { return modal_; }
    // Only the flag: another form became modal.
    void ClearModalFlag() { modal_ = false; }
    // The file as given (no folder added), with mipmaps.
    void SetPicture(const std::string& fileName);
    const std::string& GetPictureName() const { return pictureName_; }
    // A border that is not a coordinate (IsCoordinate) is refused.
    void SetCaptionHeight(float height);
    void SetBottomBorderHeight(float height);
    void SetLeftBorderWidth(float width);
    void SetRightBorderWidth(float width);
    float GetCaptionHeight() const { return captionHeight_; }
    float GetBottomBorderHeight() const { return bottomBorderHeight_; }
    float GetLeftBorderWidth() const { return leftBorderWidth_; }
    float GetRightBorderWidth() const { return rightBorderWidth_; }
    void SetShowOnlyControls(bool on);
    bool GetShowOnlyControls() const { return showOnlyControls_; }
    void SetCloseButtonVisible(bool visible);
    bool GetCloseButtonVisible() const { return closeButtonVisible_; }
    // A colour that is not finite is refused.
    void SetInactiveModulationColor(const Math::Color& color);
    const Math::Color& GetInactiveModulationColor() const { return inactiveModulationColor_; }
    // Closing, then Destroy.
    void Close();
    // Starts the modal flash unless it runs.
    void StartFlash();
    bool IsFlashing() const { return flashing_; }
    bool IsDragging() const { return dragging_; }
    Button* GetCloseButton() const { return closeButton_.Get(); }
    GuiImage* GetCaptionImage() const { return captionImage_.Get(); }

private:
    void CloseClicked(Control* button);
    // What every border setter does: store, then lay the form out again.
    void SetBorder(float Form::*border, float value);
    // The frame colour of this frame, the flash advanced by dt.
    Math::Color FrameColor(float dt);
    void DrawPicture(float depth);
    void DrawCaption(float depth);

    Core::SmartPointer<GuiImage> captionImage_;
    Core::SmartPointer<GuiImage> bottomImage_;
    Core::SmartPointer<GuiImage> leftImage_;
    Core::SmartPointer<GuiImage> rightImage_;
    Core::SmartPointer<Button> closeButton_;
    std::string pictureName_;
    Core::SmartPointer<Engine::TextRenderContext> pictureItem_;
    Core::SmartPointer<Renderer::ITexture> pictureTexture_;
    bool closeButtonVisible_ = true;
    bool showOnlyControls_ = false;
    bool flashing_ = false;
    bool flashPhase_ = true;
    bool modal_ = false;
    float flashToggleTimer_ = 0.0f;
    float flashTimer_ = 0.0f;
    float captionHeight_ = 32.0f;
    float bottomBorderHeight_ = 8.0f;
    float leftBorderWidth_ = 8.0f;
    float rightBorderWidth_ = 8.0f;
    Math::Color inactiveModulationColor_{0.0f, 0.0f, 0.0f, 1.0f};
    bool dragging_ = false;
    Math::Vector2D dragOffset_;
};

} // namespace GUI
