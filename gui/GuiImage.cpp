/*
 * Draws a skinned image split into nine cells. A skin names a picture (.png) and a frames file
 * (.gui), and the selected frame marks a centre area within that picture. Layout splits the image
 * size into three columns and three rows, using border sizes from the frame, and maps each cell to
 * its part of the picture. PlaceCells then positions the cells from position_. Setters that change
 * geometry rerun Layout and PlaceCells and set dirty_, and Draw refills the nine render items
 * through the shared Graphics only while dirty_ is set, but queues the cells on every call. Write
 * and Read stream the whole state, and Read replaces it only when the record passes its checks.
 */
#include "gui/GuiImage.h"

#include "core/DiskFile.h"
#include "core/NativePath.h"
#include "core/ReportOnce.h"
#include "core/String.h"
#include "gui/FiniteValues.h"
#include "gui/Graphics.h"
#include "gui/ResourcePaths.h"
#include "math/FloatStream.h"
#include "renderer/TextureRegistry.h"

#include <algorithm>

namespace GUI {

namespace {

// The frames of a ".gui" file, none when it cannot be read or parsed, which
// one line on stderr says, once: every control of the skin loads it again.
std::vector<SkinFrame> ReadSkinFile(const std::string& path)
{
    Core::DiskFile file(path, Core::DiskFile::kModeRead);
    const auto refuse = [&path](const std::string& why) {
        Core::ReportOnce("GUI skin \"" + Core::NativePath(path) + "\" not loaded: " + why + ".");
        return std::vector<SkinFrame>();
    };
    if (file.HasFailed())
        return refuse(file.GetOpenError().message);
    // A negative byte count becomes 0, and only the first kMaxSkinFileBytes bytes of a larger file
    // are read.
    const auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(
        file.GetBytesLeft(), 0, static_cast<std::int64_t>(kMaxSkinFileBytes)));
    std::vector<std::uint8_t> bytes(size);
    file.Read(bytes.data(), static_cast<int>(size));
    if (file.HasFailed())
        return refuse("it cannot be read");
    std::optional<std::vector<SkinFrame>> frames = ParseSkinFrames(bytes.data(), bytes.size());
    if (!frames)
        return refuse("it is damaged: no count of frames its records hold, or a number that is not finite");
    return std::move(*frames);
}

// v within 0 .. limit.
float ClampToSize(float v, float limit)
{
    // NaN fails both comparisons and is returned unchanged.
    if (v > limit)
        return limit;
    return v < 0.0f ? 0.0f : v;
}

// A pixel edge as a texture coordinate; 0 without a picture size.
float TextureCoordinate(float pixels, float size)
{
    // For example, pixel 64 of a picture 256 wide gives 0.25. A missing texture has size 0, so
    // every coordinate becomes 0.
    return size > 0.0f ? pixels / size : 0.0f;
}

} // namespace

// MakeItems runs first, so the nine items exist even without a skin. With an empty path the
// constructor returns before Layout, and the cells, borders and colour keep their initial values.
GuiImage::GuiImage(const std::string& skinPath, float width, float height)
    : width_(width)
    , height_(height)
{
    MakeItems();
    if (skinPath.empty())
        return;
    LoadSkin(skinPath);
    // A skinned image starts at full white with alpha 1.
    color_ = {1.0f, 1.0f, 1.0f, 1.0f};
    Layout();
    PlaceCells();
}

// Takes the look and size of image but loads a different skin; the position is not copied. The
// frame carries over only when the new skin has that frame; otherwise frame_ keeps its initial
// value.
GuiImage::GuiImage(const std::string& skinPath, const GuiImage& image)
    : visible_(image.visible_)
    , color_(image.color_)
    , opacity_(image.opacity_)
    , width_(image.width_)
    , height_(image.height_)
    , depth_(image.depth_)
{
    MakeItems();
    LoadSkin(skinPath);
    if (HasFrame(image.frame_))
        frame_ = image.frame_;
    Layout();
    PlaceCells();
}

// Shares the texture but builds nine new render items, so a copy never draws through the
// original's items. MakeItems also marks the copy dirty.
GuiImage::GuiImage(const GuiImage& other)
    : Core::Object(other)
    , name_(other.name_)
    , cells_(other.cells_)
    , leftBorder_(other.leftBorder_)
    , rightBorder_(other.rightBorder_)
    , topBorder_(other.topBorder_)
    , bottomBorder_(other.bottomBorder_)
    , texture_(other.texture_)
    , textureWidth_(other.textureWidth_)
    , textureHeight_(other.textureHeight_)
    , visible_(other.visible_)
    , color_(other.color_)
    , opacity_(other.opacity_)
    , width_(other.width_)
    , height_(other.height_)
    , depth_(other.depth_)
    , position_(other.position_)
    , frame_(other.frame_)
    , frames_(other.frames_)
    , clipRectangle_(other.clipRectangle_)
{
    MakeItems();
}

Core::SmartPointer<GuiImage> GuiImage::CloneWithSkin(const std::string& skinPath) const
{
    return new GuiImage(skinPath, *this);
}

void GuiImage::LoadSkin(const std::string& skinPath)
{
    name_ = skinPath;
    // No skin: nothing to read.
    frames_ = skinPath.empty() ? std::vector<SkinFrame>() : ReadSkinFile(skinPath + ".gui");
    LoadTexture();
}

void GuiImage::LoadTexture()
{
    // Texture sizes are kept as floats for the divisions in Layout. Without a texture they are 0,
    // so every texture coordinate becomes 0.
    texture_ = name_.empty() ? nullptr : Renderer::TextureRegistry::GetTexture(name_ + ".png", false).Get();
    textureWidth_ = texture_ ? static_cast<float>(texture_->GetWidth()) : 0.0f;
    textureHeight_ = texture_ ? static_cast<float>(texture_->GetHeight()) : 0.0f;
}

void GuiImage::MakeItems()
{
    // Replaces every item with a fresh one. Setting dirty_ makes Draw fill the new items before
    // their first submit.
    for (Core::SmartPointer<ImageRenderContext>& item : items_)
        item = new ImageRenderContext();
    dirty_ = true;
}

bool GuiImage::HasFrame(std::int32_t index) const
{
    // When there are no frames, every index fails, so SetFrame can never select a frame.
    return index >= 0 && static_cast<std::size_t>(index) < frames_.size();
}

void GuiImage::SetFrame(std::int32_t index)
{
    // An index that is out of range or unchanged changes nothing, not even dirty_.
    if (!HasFrame(index) || index == frame_)
        return;
    frame_ = index;
    Layout();
    PlaceCells();
    dirty_ = true;
}

void GuiImage::SetWidth(float width)
{
    Resize(width_, width);
}

void GuiImage::SetHeight(float height)
{
    Resize(height_, height);
}

// Both size setters share this method; side is width_ or height_. Layout must run before
// PlaceCells, because PlaceCells positions the cells from the borders that Layout sets.
void GuiImage::Resize(float& side, float value)
{
    if (value == side || !IsFinite(value))
        return;
    side = value;
    Layout();
    PlaceCells();
    dirty_ = true;
}

void GuiImage::SetPosition(const Math::Vector2D& position)
{
    if (position == position_ || !IsFinite(position))
        return;
    position_ = position;
    // Moving changes only where the cells sit, not their sizes or texture mapping, so Layout is
    // not rerun.
    PlaceCells();
    dirty_ = true;
}

void GuiImage::SetColor(const Math::Color& color)
{
    // Compared field by field, so setting an equal colour does not cause a refill.
    if ((color.r == color_.r && color.g == color_.g && color.b == color_.b && color.a == color_.a) ||
        !IsFinite(color))
        return;
    color_ = color;
    dirty_ = true;
}

void GuiImage::SetOpacity(float opacity)
{
    if (opacity == opacity_ || !IsFinite(opacity))
        return;
    opacity_ = opacity;
    dirty_ = true;
}

void GuiImage::SetDepth(float depth)
{
    if (depth == depth_ || !IsFinite(depth))
        return;
    depth_ = depth;
    dirty_ = true;
}

void GuiImage::Layout()
{
    // Without a valid frame, every border is 0 and every cell is empty.
    if (!HasFrame(frame_)) {
        leftBorder_ = rightBorder_ = topBorder_ = bottomBorder_ = 0.0f;
        cells_.fill(TRectangle());
        return;
    }
    const SkinFrame& f = frames_[static_cast<std::size_t>(frame_)];
    // For example, with w 32, centreLeft 8 and centreRight 24, the left and right borders are both
    // 8.
    leftBorder_ = f.centreLeft;
    rightBorder_ = f.w - f.centreRight;
    topBorder_ = f.h - f.centreTop;
    bottomBorder_ = f.centreBottom;

    // Each size is kept within 0 and the image size. With width 10 and borders of 8 and 8, the
    // columns are 8, 0 and 8, so the side cells overlap instead of the centre going negative.
    const std::array<float, 3> columnWidths = {ClampToSize(leftBorder_, width_),
                                               ClampToSize(width_ - leftBorder_ - rightBorder_, width_),
                                               ClampToSize(rightBorder_, width_)};
    // Top, middle, bottom.
    const std::array<float, 3> rowHeights = {ClampToSize(topBorder_, height_),
                                             ClampToSize(height_ - topBorder_ - bottomBorder_, height_),
                                             ClampToSize(bottomBorder_, height_)};
    // The u edges are the picture's left edge, the centre's left, the centre's right and the
    // picture's right, each divided by the picture width.
    const std::array<float, 4> u = {
        TextureCoordinate(f.x, textureWidth_), TextureCoordinate(f.x + f.centreLeft, textureWidth_),
        TextureCoordinate(f.x + f.centreRight, textureWidth_), TextureCoordinate(f.x + f.w, textureWidth_)};
    // Bottom, centre bottom, centre top, top.
    const std::array<float, 4> v = {
        TextureCoordinate(f.y, textureHeight_), TextureCoordinate(f.y + f.centreBottom, textureHeight_),
        TextureCoordinate(f.y + f.centreTop, textureHeight_), TextureCoordinate(f.y + f.h, textureHeight_)};
    // Cells run row by row from the top: k 0 to 2 are the top row, 3 to 5 the middle and 6 to 8
    // the bottom. For example, k 5 is the middle-right cell, and its v span runs from edge 1 to
    // edge 2.
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const std::size_t column = k % 3;
        const std::size_t row = k / 3;
        // The top row spans v edges 2 to 3, the bottom row 0 to 1.
        const std::size_t vEdge = 2 - row;
        TRectangle& cell = cells_[k];
        cell.width = columnWidths[column];
        cell.height = rowHeights[row];
        // Texture pairs follow the corner order bottom-left, bottom-right, top-right, top-left, as
        // PutCorners does for the corners.
        cell.SetTexturePair(0, {u[column], v[vEdge]});
        cell.SetTexturePair(1, {u[column + 1], v[vEdge]});
        cell.SetTexturePair(2, {u[column + 1], v[vEdge + 1]});
        cell.SetTexturePair(3, {u[column], v[vEdge + 1]});
    }
}

void GuiImage::PlaceCells()
{
    // Uses the borders Layout stored rather than the clamped widths. With x 100, width 10 and
    // borders of 8 and 8, the columns start at 100, 108 and 102.
    const std::array<float, 3> columnX = {position_.x, position_.x + leftBorder_,
                                          position_.x + width_ - rightBorder_};
    // Top, middle, bottom.
    const std::array<float, 3> rowY = {position_.y + height_ - topBorder_, position_.y + bottomBorder_, position_.y};
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        cells_[k].left = columnX[k % 3];
        cells_[k].bottom = rowY[k / 3];
    }
}

void GuiImage::Draw(const NRectangle& clipRectangle)
{
    if (!visible_)
        return;
    // Only a change of clip rectangle forces the items to be refilled.
    if (clipRectangle != clipRectangle_) {
        clipRectangle_ = NRectangle(clipRectangle.left, clipRectangle.bottom, clipRectangle.width,
                                    clipRectangle.height);
        dirty_ = true;
    }
    Graphics* graphics = GetGraphics();
    // Without a published Graphics the items stay dirty, and a later Draw refills them.
    if (dirty_ && graphics) {
        // Reset runs first because the state is shared: otherwise flips or the alternate effect
        // left by another widget would apply to this image.
        graphics->Reset();
        graphics->SetClipRectangle(clipRectangle_);
        graphics->SetDepth(depth_);
        graphics->SetOpacity(opacity_);
        graphics->SetColor(color_);
        for (std::size_t k = 0; k < cells_.size(); ++k)
            graphics->DrawImage(*items_[k], cells_[k], texture_.Get());
        dirty_ = false;
    }
    // Cells are queued on every call, dirty or not. A cell that fails IsValid is never queued, and
    // one whose visible flag DrawImage cleared is skipped by Submit.
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (cells_[k].IsValid())
            Graphics::Submit(*items_[k]);
    }
}

// Read expects exactly this order, so any change here must be made there too. The frame count
// comes before the frames so that Read can check it before reading them.
void GuiImage::Write(Core::File& file)
{
    // The full skin path is written; Read keeps only the stored file name and rebuilds the path
    // through GetSkinPath.
    Core::WriteString(file, name_);
    for (const TRectangle& cell : cells_)
        cell.Write(file);
    Math::WriteFloats(file, std::array{leftBorder_, rightBorder_, topBorder_, bottomBorder_, textureWidth_,
                                       textureHeight_});
    file.WriteBool(visible_);
    Math::WriteColor(file, color_);
    Math::WriteFloats(file, std::array{opacity_, width_, height_, depth_});
    Math::WriteVector2D(file, position_);
    file.WriteInt32(frame_);
    file.WriteInt32(static_cast<std::int32_t>(frames_.size()));
    for (const SkinFrame& frame : frames_)
        Math::WriteFloats(file, frame.ToArray());
    clipRectangle_.Write(file);
}

// Every field is read into locals and copied over only after all checks pass, so a bad record
// leaves the image as it was.
void GuiImage::Read(Core::File& file)
{
    std::string storedName;
    std::array<TRectangle, kCellCount> cells;
    // The four borders, then the picture's size.
    std::array<float, 6> borders{};
    bool visible = true;
    Math::Color color;
    std::array<float, 4> settings{};
    Math::Vector2D position;
    std::int32_t frame = 0;
    std::int32_t frameCount = 0;
    Core::ReadString(file, storedName);
    for (TRectangle& cell : cells)
        cell.Read(file);
    Math::ReadFloats(file, borders);
    file.ReadBool(visible);
    Math::ReadColor(file, color);
    Math::ReadFloats(file, settings);
    Math::ReadVector2D(file, position);
    file.ReadInt32(frame);
    file.ReadInt32(frameCount);
    // The count is checked before anything is allocated; a negative count, or one that fails
    // CheckCount, fails the file.
    if (file.HasFailed() || frameCount < 0 || !file.CheckCount(frameCount, kSkinFrameBytes)) {
        file.MarkFailed();
        return;
    }
    std::vector<SkinFrame> frames(static_cast<std::size_t>(frameCount));
    for (SkinFrame& stored : frames) {
        std::array<float, 8> values{};
        Math::ReadFloats(file, values);
        stored = SkinFrame::FromArray(values);
        if (!IsFiniteFrame(stored))
            file.MarkFailed();
    }
    NRectangle clip;
    clip.Read(file);
    // An image without frames keeps frame 0, as a new one does.
    const bool frameKnown = frames.empty() ? frame == 0 : frame >= 0 && frame < frameCount;
    // What the setters refuse, the stream cannot bring either.
    if (!frameKnown || !AreFinite(borders, color, settings, position))
        file.MarkFailed();
    if (file.HasFailed())
        return;

    const std::string name = Core::GetStoredFileName(storedName);
    // An empty stored name leaves the image with no skin and so no texture.
    name_ = name.empty() ? std::string() : GetSkinPath(name);
    cells_ = cells;
    leftBorder_ = borders[0];
    rightBorder_ = borders[1];
    topBorder_ = borders[2];
    bottomBorder_ = borders[3];
    visible_ = visible;
    color_ = color;
    opacity_ = settings[0];
    width_ = settings[1];
    height_ = settings[2];
    depth_ = settings[3];
    position_ = position;
    frame_ = frame;
    frames_ = std::move(frames);
    clipRectangle_ = clip;
    // Kept as stored: the picture may have changed size since.
    const float textureWidth = borders[4];
    const float textureHeight = borders[5];
    // LoadTexture overwrites the texture sizes, so the stored ones are set again afterwards. A
    // stored 256 stays 256 even if the picture now measures 512, which keeps the sizes consistent
    // with the stored cell coordinates.
    LoadTexture();
    textureWidth_ = textureWidth;
    textureHeight_ = textureHeight;
    // New items are made and marked dirty, so the next Draw fills them from the loaded cells
    // without running Layout.
    MakeItems();
}

} // namespace GUI
