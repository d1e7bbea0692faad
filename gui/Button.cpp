/*
 * Draws and stores a push button. The constructor sets the default font and a 75 by 25 skin image,
 * picks the focused or normal state and loads the arrow overlay; while the HUD loads it does none
 * of this. Each draw applies the current state's frame to the skin, draws the skin, then the
 * caption centred in the skin's centre cell and, for a button that hands its focus to its parent,
 * the arrow overlay. Write stores the frames, state and skin after the control part. Read reads
 * them into locals and commits them only when the file has not failed.
 */
#include "gui/Button.h"

#include "core/File.h"
#include "gui/Graphics.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"
#include "platform/Mouse.h"
#include "renderer/TextureRegistry.h"

#include <algorithm>

namespace GUI {

namespace {

// The text colour of a disabled button.
constexpr Math::Color kDisabledText{172.0f / 255.0f, 168.0f / 255.0f, 153.0f / 255.0f, 1.0f};

} // namespace

Button::Button()
{
    // While the HUD loads, font, skin image and overlay are all left unset; Read sets the skin and
    // loads the overlay.
    if (IsHudLoading())
        return;
    SetFont("DefaultFont");
    SetSkinName("DefaultButtonSkin");
    skinImage_ = new GuiImage(GetSkinPath(GetSkinName()), 75.0f, 25.0f);
    state_ = IsFocused() ? kFocused : kNormal;
    LoadOverlay();
}

void Button::LoadOverlay()
{
    overlayTexture_ = Renderer::TextureRegistry::GetTexture(GetOverlayPath("ComboDown.png"), true);
    overlayDisabledTexture_ = Renderer::TextureRegistry::GetTexture(GetOverlayPath("ComboDownDisabled.png"), true);
    overlayItem_ = new Engine::TextRenderContext();
}

void Button::RefreshSkin()
{
    ApplyStateFrame();
    if (skinImage_) {
        skinImage_->PlaceCells();
        skinImage_->Layout();
    }
}

void Button::ApplyStateFrame()
{
    // The range check ignores a state with no frame slot, such as an out-of-range value read from
    // a file.
    if (skinImage_ && state_ >= 0 && state_ < kStates)
        skinImage_->SetFrame(frameForState_[static_cast<std::size_t>(state_)]);
}

bool Button::KeepsStateOnFocus() const
{
    const HUD* hud = HUD::GetInstance();
    const Input::Mouse* mouse = Input::GetMouse();
    // True only while this button is the HUD's hovered control and mouse button 0 is held.
    return hud && hud->GetHoveredControl() == this && mouse && mouse->IsPressed(0);
}

void Button::Draw(float)
{
    if (!IsVisibleWithAncestors())
        return;
    // The frame is applied at every draw, so a state set by ShowState between draws shows here.
    ApplyStateFrame();
    DrawSkin();
    const NRectangle clip = GetParentClipRectangle();
    const float opacity = GetEffectiveOpacity();
    if (!GetText().empty())
        DrawCaption(clip, opacity);
    if (IsFocusViaParent())
        DrawArrow(clip, opacity);
}

void Button::DrawCaption(const NRectangle& clip, float opacity)
{
    Graphics* graphics = GetGraphics();
    Engine::BitmapFont* font = GetFont();
    if (!graphics || !skinImage_)
        return;
    const NRectangle& cell = skinImage_->GetCentreCell();
    graphics->Reset();
    graphics->SetOpacity(opacity);
    NRectangle textClip;
    NRectangle::Intersect(textClip, cell, clip);
    graphics->SetClipRectangle(textClip);
    graphics->SetColor(IsEnabledWithAncestors() ? GetTextModulationColor() : kDisabledText);
    // The caption sits 0.1 above the button's depth and the arrow 0.01 above it.
    graphics->SetDepth(GetDepth() + 0.1f);
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    const float lineHeight = font ? font->GetLineHeight() : 0.0f;
    if (font)
        font->GetTextExtent(GetText(), textWidth, textHeight);
    float x = cell.left;
    // Centring example: a cell 71 wide with text 51 wide gives x = left + 10. Text wider than the
    // cell starts at the cell's left edge. The vertical case works the same way with the font's
    // line height.
    if (cell.width - textWidth > 0.0f)
        x += (cell.width - textWidth) / 2.0f;
    float y = cell.bottom;
    if (cell.height - lineHeight > 0.0f)
        y += (cell.height - lineHeight) / 2.0f;
    graphics->DrawText(*GetTextItem(), x + 2.0f, y, GetText(), font);
    Graphics::SubmitString(*GetTextItem());
}

void Button::DrawArrow(const NRectangle& clip, float opacity)
{
    Graphics* graphics = GetGraphics();
    if (!graphics || !overlayItem_)
        return;
    graphics->Reset();
    graphics->SetOpacity(opacity);
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(GetDepth() + 0.01f);
    graphics->SetAlternateEffect(true);
    graphics->SetColor(GetModulationColor());
    const Math::Vector2D global = GetGlobalPosition();
    // The arrow is a square no larger than the button's shorter side or the texture's width. For a
    // 75 by 25 button and a 16-wide texture, side is 16, placed at offset (29.5, 4.5).
    float side = std::min(GetWidth(), GetHeight());
    if (overlayTexture_)
        side = std::min(side, static_cast<float>(overlayTexture_->GetWidth()));
    const TRectangle quad(global.x + (GetWidth() - side) / 2.0f, global.y + (GetHeight() - side) / 2.0f, side,
                          side);
    const bool enabled = IsEnabledWithAncestors();
    graphics->DrawImage(*overlayItem_, quad, (enabled ? overlayTexture_ : overlayDisabledTexture_).Get());
    Graphics::Submit(*overlayItem_);
}

void Button::Write(Core::File& file)
{
    Control::Write(file);
    for (const std::int32_t frame : frameForState_)
        file.WriteInt32(frame);
    file.WriteInt32(state_);
    file.WriteObject(skinImage_.Get());
}

void Button::Read(Core::File& file)
{
    Control::Read(file);
    std::array<std::int32_t, kStates> frames{};
    std::int32_t state = kNormal;
    for (std::int32_t& frame : frames)
        file.ReadInt32(frame);
    file.ReadInt32(state);
    const Core::SmartPointer<GuiImage> skin(file.ReadObjectAs<GuiImage>());
    // On a failed read, the frames, state and skin all keep their previous values.
    if (file.HasFailed())
        return;
    frameForState_ = frames;
    state_ = state;
    skinImage_ = skin;
    // The overlay textures and render item are not in the file, so they are reloaded here.
    LoadOverlay();
}

} // namespace GUI
