#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "gui/ImageRenderContext.h"
#include "gui/NRectangle.h"
#include "gui/SkinFrames.h"
#include "gui/TRectangle.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "renderer/ITexture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace GUI {

// A skin drawn at any size without stretching its borders: the current
// frame of the skin's picture is cut into nine cells by its centre patch
// (corners keep their size, edges stretch along one axis, the centre along
// both), each drawn as one image item. The skin is path + ".gui" (frames)
// and path + ".png" (picture). The items are filled again only when
// something that shows changed; otherwise a draw only resubmits them.
class GuiImage : public Core::Object
{
    KEL_CLASS(GuiImage, "GUI::GuiImage")

    static constexpr int kCellCount = 9;

    // What the class registry makes: no skin, 32 by 32, filled by Read.
    GuiImage()
        : GuiImage(std::string(), 32.0f, 32.0f)
    {
    }
    // An empty path reads nothing. A skin whose frames cannot be read has
    // none: it lays out empty cells and draws nothing.
    GuiImage(const std::string& skinPath, float width, float height);
    // The new skin with the settings of image: colour, opacity, size,
    // depth, visibility and, when the new skin has it, the frame; it stands
    // at (0, 0).
    GuiImage(const std::string& skinPath, const GuiImage& image);
    // The copy draws through items of its own.
    GuiImage(const GuiImage& other);

    // A new image of another skin with this one's settings.
    Core::SmartPointer<GuiImage> CloneWithSkin(const std::string& skinPath) const;

    // Each setter does nothing when the value is what the image has, or
    // (for numbers) not finite. A frame outside the frames is ignored.
    void SetFrame(std::int32_t index);
    void SetWidth(float width);
    void SetHeight(float height);
    void SetPosition(const Math::Vector2D& position);
    void SetColor(const Math::Color& color);
    void SetOpacity(float opacity);
    float GetOpacity() const { return opacity_; }
    void SetDepth(float depth);
    // Does not refill the items.
    void SetVisible(bool visible) { visible_ = visible; }

    // Borders, cell sizes and texture coordinates of the current frame;
    // empty cells without one.
    void Layout();
    // Cell positions from the position and the unclamped borders.
    void PlaceCells();
    // Fills the items when needed (through the toolkit's drawing state)
    // and queues those of the cells at least a pixel in each direction.
    void Draw(const NRectangle& clipRectangle);

    // The centre cell, where widgets place their text.
    const NRectangle& GetCentreCell() const { return cells_[4]; }

    // Name, cells, borders, texture size, settings, frame, frames and the
    // clip rectangle; neither the texture nor the items.
    void Write(Core::File& file) override;
    // All or nothing; a number that is not finite fails the file. The
    // stored name only names the skin, which is looked for in the skins
    // folder; the cells come from the stream.
    void Read(Core::File& file) override;

    const std::string& GetName() const { return name_; }
    // cell 0 to 8: top-left, top, top-right, left, centre, right,
    // bottom-left, bottom, bottom-right.
    const TRectangle& GetCell(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }
    ImageRenderContext* GetItem(int cell) const { return items_.at(static_cast<std::size_t>(cell)).Get(); }
    float GetLeftBorder() const { return leftBorder_; }
    float GetRightBorder() const { return rightBorder_; }
    float GetTopBorder() const { return topBorder_; }
    float GetBottomBorder() const { return bottomBorder_; }
    Renderer::ITexture* GetTexture() const { return texture_.Get(); }
    float GetTextureWidth() const { return textureWidth_; }
    float GetTextureHeight() const { return textureHeight_; }
    bool IsVisible() const { return visible_; }
    const Math::Color& GetColor() const { return color_; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    float GetDepth() const { return depth_; }
    const Math::Vector2D& GetPosition() const { return position_; }
    std::int32_t GetFrame() const { return frame_; }
    const std::vector<SkinFrame>& GetFrames() const { return frames_; }
    bool IsDirty() const { return dirty_; }
    const NRectangle& GetClipRectangle() const { return clipRectangle_; }

private:
    // name, frames and picture of the skin at path.
    void LoadSkin(const std::string& skinPath);
    void LoadTexture();
    void MakeItems();
    bool HasFrame(std::int32_t index) const;
    // width_ or height_ to value, re-laid.
    void Resize(float& side, float value);

    std::string name_;
    std::array<TRectangle, kCellCount> cells_;
    float leftBorder_ = 0.0f;
    float rightBorder_ = 0.0f;
    float topBorder_ = 0.0f;
    float bottomBorder_ = 0.0f;
    Core::SmartPointer<Renderer::ITexture> texture_;
    float textureWidth_ = 0.0f;
    float textureHeight_ = 0.0f;
    bool visible_ = true;
    Math::Color color_{0.0f, 0.0f, 0.0f, 1.0f};
    float opacity_ = 1.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float depth_ = 0.0f;
    Math::Vector2D position_;
    std::int32_t frame_ = 0;
    std::vector<SkinFrame> frames_;
    std::array<Core::SmartPointer<ImageRenderContext>, kCellCount> items_;
    bool dirty_ = true;
    NRectangle clipRectangle_;
};

} // namespace GUI
