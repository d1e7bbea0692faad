/*
 * A skinned window: four GuiImage frames (caption bar, bottom, left and right borders) placed in
 * global coordinates around a client area, a picture drawn across that area, the caption text, and
 * a close button child. Every change to position, size, border or skin re-runs the sizing and
 * placing steps, so the images follow the control. Mouse presses on the caption start a drag that
 * OnUpdate applies. FrameColor picks the active or inactive colour and advances the modal flash.
 * Write and Read stream every field in one fixed order.
 */
#include "gui/Form.h"

#include "core/File.h"
#include "core/String.h"
#include "gui/FiniteValues.h"
#include "gui/Graphics.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"
#include "platform/Mouse.h"
#include "renderer/TextureRegistry.h"

#include <algorithm>
#include <array>

namespace GUI {

namespace {

// Default side: 256 by 256, which the constructor gives to the form and to the caption and bottom
// images.
constexpr float kDefaultSide = 256.0f;
// The skin's frames of the four images.
constexpr std::int32_t kCaptionFrame = 0;
// Frame numbers of the images within the skin, passed to GuiImage::SetFrame.
constexpr std::int32_t kLeftFrame = 1;
constexpr std::int32_t kRightFrame = 2;
constexpr std::int32_t kBottomFrame = 3;
// The flash: colour changes apart, and its whole length, in seconds. A
// change falls on the frame whose time reaches the mark: at frame times that
// divide it, "exceeds" would hold each colour one frame too long.
constexpr float kFlashToggle = 0.1f;
// At 60 frames per second (dt about 0.0167), the colour changes about every six frames and the
// flash ends after about 48 frames.
constexpr float kFlashLength = 0.8f;

// Scales 0-255 channels into 0-1 with full alpha.
constexpr Math::Color Rgb255(float r, float g, float b)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

} // namespace

Form::Form()
{
    // While the HUD loads, only the Control part is built; Read then supplies the images, the
    // close button and the picture.
    if (IsHudLoading())
        return;
    StoreSize(kDefaultSide, kDefaultSide);
    SetSkinName("DefaultFormSkin");
    const std::string skin = GetSkinPath(GetSkinName());
    // With the defaults, 256 - 32 - 8 = 216 for the side images.
    const float sideHeight = GetHeight() - captionHeight_ - bottomBorderHeight_;
    const auto image = [&skin](float width, float height, std::int32_t frame) {
        Core::SmartPointer<GuiImage> made(new GuiImage(skin, width, height));
        made->SetFrame(frame);
        return made;
    };
    captionImage_ = image(kDefaultSide, captionHeight_, kCaptionFrame);
    bottomImage_ = image(kDefaultSide, bottomBorderHeight_, kBottomFrame);
    leftImage_ = image(leftBorderWidth_, sideHeight, kLeftFrame);
    rightImage_ = image(rightBorderWidth_, sideHeight, kRightFrame);

    // Frames 4 to 6 of the form's skin give the button's normal, pressed and hover looks; frame 4
    // also serves as disabled and focused.
    closeButton_ = new Button();
    SizeCloseButton();
    PlaceCloseButton();
    closeButton_->SetSkinName(GetSkinName());
    closeButton_->SetNormalFrame(4);
    closeButton_->SetPressedFrame(5);
    closeButton_->SetHoverFrame(6);
    closeButton_->SetDisabledFrame(4);
    closeButton_->SetFocusedFrame(4);
    closeButton_->RefreshSkin();
    closeButton_->SetTabStop(false);
    closeButton_->SetClipMode(kClipOuter);
    closeButton_->SetName("CloseCloseClose");
    // Enter does not click the close button, and it is not a tab stop, so keyboard use never
    // closes the form by accident.
    closeButton_->SetEnterClicks(false);
    closeButton_->OnClick.Add(this, &Form::CloseClicked);
    AddControl(closeButton_.Get());

    SetPicture(GetSkinFilePath("Gray.png"));
    SetPosition({0.0f, 0.0f});
    SetFont("DefaultFont");
    SetModulationColor(Rgb255(2, 106, 254));
    inactiveModulationColor_ = Rgb255(129, 169, 232);
}

void Form::CloseClicked(Control*)
{
    Close();
}

// Closing runs first, so an override still sees the form whole before Destroy.
void Form::Close()
{
    Closing();
    Destroy();
}

// The images are placed in global coordinates, so they must follow every move.
void Form::SetPosition(const Math::Vector2D& position)
{
    Control::SetPosition(position);
    PlaceImages();
}

void Form::PlaceImages()
{
    const Math::Vector2D global = GetGlobalPosition();
    const float width = GetWidth();
    const float height = GetHeight();
    if (captionImage_)
        captionImage_->SetPosition({global.x, global.y + height - captionHeight_});
    if (bottomImage_)
        bottomImage_->SetPosition(global);
    if (leftImage_)
        leftImage_->SetPosition({global.x, global.y + bottomBorderHeight_});
    if (rightImage_)
        rightImage_->SetPosition({global.x + width - rightBorderWidth_, global.y + bottomBorderHeight_});
}

// With the defaults (256 by 256, caption 32, borders 8) this gives 256x32, 256x8, 8x216 and 8x216.
void Form::SizeImages()
{
    const float width = GetWidth();
    const float sideHeight = GetHeight() - captionHeight_ - bottomBorderHeight_;
    const std::array<std::pair<GuiImage*, Math::Vector2D>, 4> sizes = {{
        {captionImage_.Get(), {width, captionHeight_}},
        {bottomImage_.Get(), {width, bottomBorderHeight_}},
        {leftImage_.Get(), {leftBorderWidth_, sideHeight}},
        {rightImage_.Get(), {rightBorderWidth_, sideHeight}},
    }};
    for (const auto& [image, size] : sizes) {
        if (image) {
            image->SetWidth(size.x);
            image->SetHeight(size.y);
        }
    }
}

// The side is the caption height less 2, kept between 2 and 20: a caption of 32 gives 20, and one
// of 10 gives 8.
void Form::SizeCloseButton()
{
    if (closeButton_) {
        const float side = std::clamp(captionHeight_ - 2.0f, 2.0f, 20.0f);
        closeButton_->SetControlSize(side, side);
    }
}

// With the defaults, both coordinates come to 256 - 8 - 20 - 2 = 226.
void Form::PlaceCloseButton()
{
    if (closeButton_)
        closeButton_->SetPosition({GetWidth() - leftBorderWidth_ - closeButton_->GetWidth() - 2.0f,
                                   GetHeight() - bottomBorderHeight_ - closeButton_->GetHeight() - 2.0f});
}

// Images and the button are resized before SetPosition re-places the images, because placement
// reads the new width and height.
void Form::Resized()
{
    SizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    SetPosition(GetPosition());
    Control::Resized();
}

void Form::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    UpdateCloseButtonVisibility();
}

// The button shows only if the form is visible through its ancestors, is not in controls-only
// mode, and has the button enabled.
void Form::UpdateCloseButtonVisibility()
{
    if (closeButton_)
        closeButton_->SetVisible(IsVisibleWithAncestors() && !showOnlyControls_ && closeButtonVisible_);
}

void Form::SetShowOnlyControls(bool on)
{
    showOnlyControls_ = on;
    UpdateCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool visible)
{
    closeButtonVisible_ = visible;
    UpdateCloseButtonVisibility();
}

// The frame images and the close button follow the effective opacity; DrawPicture reads it back
// from the caption image.
void Form::OpacityChanged()
{
    const float opacity = GetEffectiveOpacity();
    for (GuiImage* image : {captionImage_.Get(), bottomImage_.Get(), leftImage_.Get(), rightImage_.Get()}) {
        if (image)
            image->SetOpacity(opacity);
    }
    if (closeButton_)
        closeButton_->SetOpacity(opacity);
}

// Tab order is reset, then every child is told, not just the focused one.
void Form::FocusLost()
{
    ResetTabs();
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->FocusLost();
}

// The client area is the outer rectangle minus the borders: outer (0, 0, 256, 256) gives (8, 8,
// 240, 216).
void Form::UpdateClientRectangle()
{
    const NRectangle& outer = GetOuterRectangle();
    SetClientRectangle(NRectangle(outer.left + leftBorderWidth_, outer.bottom + bottomBorderHeight_,
                                  outer.width - rightBorderWidth_ - leftBorderWidth_,
                                  outer.height - captionHeight_ - bottomBorderHeight_));
}

// Called when a parent moves; the images must be re-placed along with the children.
void Form::UpdatePosition()
{
    PlaceImages();
    Control::UpdatePosition();
}

// Each image is swapped for a clone in the new skin, and SetPosition then places the new ones.
void Form::ReloadSkin()
{
    const std::string skin = GetSkinPath(GetSkinName());
    for (Core::SmartPointer<GuiImage>* image : {&captionImage_, &bottomImage_, &leftImage_, &rightImage_}) {
        if (*image)
            *image = (*image)->CloneWithSkin(skin);
    }
    if (closeButton_)
        closeButton_->SetSkinName(GetSkinName());
    SetPosition(GetPosition());
}

// An unchanged flag returns at once. Without a HUD only the flag changes. Becoming modal clears
// the previous modal form's flag (only its flag) and takes the HUD's slot; clearing lets the slot
// go only if this form holds it.
void Form::SetModal(bool modal)
{
    if (modal == modal_)
        return;
    modal_ = modal;
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    if (modal) {
        if (auto* previous = dynamic_cast<Form*>(hud->GetModalForm()))
            previous->ClearModalFlag();
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->SetModalForm(nullptr);
    }
}

// Each picture gets a fresh draw item along with its texture.
void Form::SetPicture(const std::string& fileName)
{
    pictureName_ = fileName;
    pictureTexture_ = Renderer::TextureRegistry::GetTexture(pictureName_, true);
    pictureItem_ = new Engine::TextRenderContext();
}

// The border member to change is passed as a pointer-to-member, so all four setters share one
// path: refuse a non-coordinate, store, then redo the whole layout.
void Form::SetBorder(float Form::*border, float value)
{
    if (!IsCoordinate(value))
        return;
    this->*border = value;
    SetPosition(GetPosition());
    SizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::SetCaptionHeight(float height)
{
    SetBorder(&Form::captionHeight_, height);
}

void Form::SetBottomBorderHeight(float height)
{
    SetBorder(&Form::bottomBorderHeight_, height);
}

void Form::SetLeftBorderWidth(float width)
{
    SetBorder(&Form::leftBorderWidth_, width);
}

void Form::SetRightBorderWidth(float width)
{
    SetBorder(&Form::rightBorderWidth_, width);
}

void Form::SetInactiveModulationColor(const Math::Color& color)
{
    StoreIfFinite(inactiveModulationColor_, color);
}

// The caption strip is clipped to the parent's visible client area, so a caption scrolled out of
// view cannot start a drag. With the form at global (100, 100), height 256 and caption 32, the
// strip spans y 324 to 356. The offset is taken from the local position, so OnUpdate can subtract
// it from the mouse directly.
void Form::MouseDown(MouseEvent* event)
{
    const Math::Vector2D global = GetGlobalPosition();
    NRectangle caption(global.x, global.y + GetHeight() - captionHeight_, GetWidth(), captionHeight_);
    bool onCaption = true;
    if (const Control* parent = GetParent())
        onCaption = NRectangle::Intersect(caption, caption, parent->GetVisibleClientRectangle());
    const Math::Vector2D& mouse = GetMousePosition();
    dragging_ = !showOnlyControls_ && onCaption && caption.Contains(mouse.x, mouse.y);
    dragOffset_ = dragging_ ? Math::Vector2D{mouse.x - GetPosition().x, mouse.y - GetPosition().y} : Math::Vector2D{};
    Control::MouseDown(event);
}

void Form::MouseUp(MouseEvent* event)
{
    if (dragging_) {
        dragging_ = false;
        dragOffset_ = {};
    }
    Control::MouseUp(event);
}

// Moves only on frames where the mouse moved, keeping the caption point under the cursor.
void Form::OnUpdate(float)
{
    const Input::Mouse* mouse = Input::GetMouse();
    if (dragging_ && mouse && mouse->IsMoved()) {
        const Math::Vector2D& position = GetMousePosition();
        SetPosition({position.x - dragOffset_.x, position.y - dragOffset_.y});
    }
}

void Form::StartFlash()
{
    if (!flashing_)
        flashing_ = true;
}

// Inactive forms take the inactive colour and do not advance the flash. While flashing,
// flashPhase_ true shows the inactive colour, so the flash starts dim and toggles every
// kFlashToggle. At kFlashLength, both timers reset, the phase returns to true and the normal
// colour comes back.
Math::Color Form::FrameColor(float dt)
{
    const HUD* hud = HUD::GetInstance();
    const bool active = hud && hud->GetActiveForm() == this;
    Math::Color color = active ? GetModulationColor() : inactiveModulationColor_;
    if (!active || !flashing_)
        return color;
    flashToggleTimer_ += dt;
    if (flashToggleTimer_ >= kFlashToggle) {
        flashToggleTimer_ = 0.0f;
        flashPhase_ = !flashPhase_;
    }
    color = flashPhase_ ? inactiveModulationColor_ : GetModulationColor();
    flashTimer_ += dt;
    if (flashTimer_ >= kFlashLength) {
        flashTimer_ = 0.0f;
        flashToggleTimer_ = 0.0f;
        color = GetModulationColor();
        flashing_ = false;
        flashPhase_ = true;
    }
    return color;
}

// The clip is the parent's client area, or the full screen for a top-level form. Images are drawn
// before the picture and the caption text.
void Form::Draw(float dt)
{
    if (showOnlyControls_ || !IsVisibleWithAncestors())
        return;
    const float depth = GetDepth();
    const Math::Color color = FrameColor(dt);
    const NRectangle clip = GetParent() ? GetParent()->GetClientRectangle()
                                        : NRectangle(0.0f, 0.0f, static_cast<float>(Graphics::GetScreenWidth()),
                                                     static_cast<float>(Graphics::GetScreenHeight()));
    for (GuiImage* image : {captionImage_.Get(), bottomImage_.Get(), leftImage_.Get(), rightImage_.Get()}) {
        if (image) {
            image->SetDepth(depth);
            image->SetColor(color);
            image->Draw(clip);
        }
    }
    DrawPicture(depth);
    DrawCaption(depth);
}

// The alternate effect is switched on only for the picture and off again after it is submitted.
void Form::DrawPicture(float depth)
{
    Graphics* graphics = GetGraphics();
    if (!graphics || !pictureItem_)
        return;
    graphics->Reset();
    graphics->SetOpacity(captionImage_ ? captionImage_->GetOpacity() : GetEffectiveOpacity());
    graphics->SetDepth(depth);
    graphics->SetAlternateEffect(true);
    graphics->DrawImage(*pictureItem_, TRectangle(GetVisibleClientRectangle()), pictureTexture_.Get());
    Graphics::Submit(*pictureItem_);
    graphics->SetAlternateEffect(false);
}

void Form::DrawCaption(float depth)
{
    Graphics* graphics = GetGraphics();
    if (!graphics || !captionImage_)
        return;
    const NRectangle& cell = captionImage_->GetCentreCell();
    graphics->SetClipRectangle(cell);
    graphics->SetFont(GetFont());
    graphics->SetDepth(depth + 0.1f);
    graphics->SetColor(GetTextModulationColor());
    const float lineHeight = GetFont() ? GetFont()->GetLineHeight() : 0.0f;
    float y = cell.bottom;
    if (lineHeight < cell.height)
        y += (cell.height - lineHeight) / 2.0f;
    graphics->DrawText(*GetTextItem(), cell.left, y, GetText(), GetFont());
    Graphics::SubmitString(*GetTextItem());
}

// Adds the close button to the base class's list of single references.
std::vector<Control*> Form::GetSingleReferences() const
{
    std::vector<Control*> references = Control::GetSingleReferences();
    references.push_back(closeButton_.Get());
    return references;
}

// The field order here must match Read exactly: objects, picture name, five flags, six floats,
// colour, drag flag, drag offset.
void Form::Write(Core::File& file)
{
    Control::Write(file);
    for (GuiImage* image : {captionImage_.Get(), bottomImage_.Get(), leftImage_.Get(), rightImage_.Get()})
        file.WriteObject(image);
    file.WriteObject(closeButton_.Get());
    Core::WriteString(file, pictureName_);
    for (const bool flag : {closeButtonVisible_, showOnlyControls_, flashing_, flashPhase_, modal_})
        file.WriteBool(flag);
    for (const float value : {flashToggleTimer_, flashTimer_, captionHeight_, bottomBorderHeight_, leftBorderWidth_,
                              rightBorderWidth_})
        file.WriteFloat(value);
    Math::WriteColor(file, inactiveModulationColor_);
    file.WriteBool(dragging_);
    Math::WriteVector2D(file, dragOffset_);
}

// Every value goes into locals and is checked; fields are assigned only if the file has not
// failed, so a bad file leaves the form unchanged.
void Form::Read(Core::File& file)
{
    Control::Read(file);
    std::array<Core::SmartPointer<GuiImage>, 4> images;
    for (Core::SmartPointer<GuiImage>& image : images)
        image = file.ReadObjectAs<GuiImage>();
    const Core::SmartPointer<Button> closeButton(file.ReadObjectAs<Button>());
    std::string pictureName;
    std::array<bool, 5> flags{};
    std::array<float, 6> values{};
    Math::Color inactive;
    bool dragging = false;
    Math::Vector2D dragOffset;
    Core::ReadString(file, pictureName);
    for (bool& flag : flags)
        file.ReadBool(flag);
    for (float& value : values)
        file.ReadFloat(value);
    Math::ReadColor(file, inactive);
    file.ReadBool(dragging);
    Math::ReadVector2D(file, dragOffset);
    // The two flash timers, then the four borders, which the setters take
    // as coordinates only.
    if (!AreCoordinates(values[2], values[3], values[4], values[5]) || !AreFinite(values, inactive, dragOffset))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    captionImage_ = images[0];
    bottomImage_ = images[1];
    leftImage_ = images[2];
    rightImage_ = images[3];
    closeButton_ = closeButton;
    closeButtonVisible_ = flags[0];
    showOnlyControls_ = flags[1];
    flashing_ = flags[2];
    flashPhase_ = flags[3];
    modal_ = flags[4];
    flashToggleTimer_ = values[0];
    flashTimer_ = values[1];
    captionHeight_ = values[2];
    bottomBorderHeight_ = values[3];
    leftBorderWidth_ = values[4];
    rightBorderWidth_ = values[5];
    inactiveModulationColor_ = inactive;
    dragging_ = dragging;
    dragOffset_ = dragOffset;
    // Saved games name the picture; it is only looked for in the skins
    // folder.
    const std::string name = Core::GetStoredFileName(pictureName);
    if (name.empty()) {
        pictureName_.clear();
        pictureTexture_ = nullptr;
        pictureItem_ = new Engine::TextRenderContext();
    } else {
        SetPicture(GetSkinFilePath(name));
    }
    // The close handler is attached to the read button, so clicking it closes this form.
    if (closeButton_)
        closeButton_->OnClick.Add(this, &Form::CloseClicked);
}

} // namespace GUI
