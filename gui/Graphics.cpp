/*
 * Holds the shared drawing state of the GUI toolkit and turns it into screen items. DrawImage and
 * DrawText fill an item from the current colour, opacity, depth, clip rectangle, flips and effect,
 * and Submit or SubmitString queue the item only while its visible flag is set. Each draw reads
 * whatever state the previous user left, so callers set it with Reset and the setters first. Save
 * and Load stream that state, and Load replaces it only when the whole record is read and its
 * checked numbers are finite. One instance is made reachable through Publish and GetGraphics, and
 * the destructor clears that pointer if it still names this instance.
 */
#include "gui/Graphics.h"

#include "core/File.h"
#include "core/String.h"
#include "engine/FontCache.h"
#include "engine/Glyph.h"
#include "gui/FiniteValues.h"
#include "gui/ResourcePaths.h"
#include "platform/Mouse.h"
#include "renderer/IRenderer.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderQueue.h"
#include "renderer/RendererSettings.h"
#include "renderer/TextureRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GUI {

namespace {

// Stays null until Publish is called; nothing here deletes what it points to.
Graphics* publishedGraphics = nullptr;

// The texture pair each corner takes, by flip: none, horizontal, vertical,
// both.
constexpr std::array<std::array<int, 4>, 4> kPairOrder = {{
    {0, 1, 2, 3},
    {1, 0, 3, 2},
    {3, 2, 1, 0},
    {2, 3, 0, 1},
}};

// Corners run counter-clockwise from the bottom-left: bottom-left, bottom-right, top-right,
// top-left, all at z 0. The depth is stored in the item separately.
void PutCorners(Math::Vector3D* corners, const NRectangle& quad)
{
    corners[0] = {quad.left, quad.bottom, 0.0f};
    corners[1] = {quad.GetRight(), quad.bottom, 0.0f};
    corners[2] = {quad.GetRight(), quad.GetTop(), 0.0f};
    corners[3] = {quad.left, quad.GetTop(), 0.0f};
}

// Without a render queue the item is dropped without notice. An item whose visible flag was
// cleared by DrawImage or DrawText is never queued.
void Queue(Engine::ScreenItem& item)
{
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (item.visible && queue)
        queue->AddScreenObject(&item);
}

// Into 0 .. size - 1 in float, before any conversion: stored positions may
// be anything.
int ToWindowPixel(float value, int size)
{
    // NaN fails both comparisons inside std::clamp, and converting NaN to int is undefined, so it
    // is handled before the clamp.
    if (std::isnan(value))
        return 0;
    // With a size of 0 the range collapses to 0 .. 0. With a width of 800, 812.7 clamps to 799 and
    // 12.9 truncates to 12.
    const float last = static_cast<float>(std::max(size - 1, 0));
    return static_cast<int>(std::clamp(value, 0.0f, last));
}

} // namespace

// The white texture is looked up by its skin path, and the alternate effect is switched to linear
// filtering and prepared. Reset then fills every field, including a clip rectangle sized from the
// renderer.
Graphics::Graphics()
    : effect_(new ImageEffect())
    , alternateEffect_(new ImageEffect())
    , texturedEffect_(Renderer::CreateTexturedEffect())
    , whiteTexture_(Renderer::TextureRegistry::GetTexture(GetSkinFilePath("White.png"), true))
{
    alternateEffect_->SetMode(static_cast<std::int32_t>(Renderer::TextureFilter::Linear));
    alternateEffect_->Prepare();
    Reset();
}

Graphics::~Graphics()
{
    if (publishedGraphics == this)
        publishedGraphics = nullptr;
}

void Graphics::Reset()
{
    // With no renderer the screen size reads as 0, so the clip rectangle is 0 by 0 until a later
    // Reset.
    clipRectangle_ = NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                static_cast<float>(GetScreenHeight()));
    flipHorizontal_ = false;
    flipVertical_ = false;
    useAlternateEffect_ = false;
    extraFlag_ = false;
    depth_ = 0.0f;
    opacity_ = 1.0f;
    color_ = {1.0f, 1.0f, 1.0f, 1.0f};
    extraValue_ = 1;
    extraPattern_ = 0xAAAA;
}

void Graphics::SetClipRectangle(const NRectangle& rectangle)
{
    if (!IsFinite(rectangle))
        return;
    // Rebuilt from its four fields, so only left, bottom, width and height are taken from the
    // argument.
    clipRectangle_ = NRectangle(rectangle.left, rectangle.bottom, rectangle.width, rectangle.height);
}

void Graphics::SetDepth(float depth)
{
    StoreIfFinite(depth_, depth);
}

void Graphics::SetOpacity(float opacity)
{
    StoreIfFinite(opacity_, opacity);
}

void Graphics::SetColor(const Math::Color& color)
{
    StoreIfFinite(color_, color);
}

void Graphics::DrawImage(Engine::TextRenderContext& item, const TRectangle& quad, Renderer::ITexture* texture)
{
    TRectangle clipped;
    // The clipped rectangle carries its own texture pairs, read below, so the texture is cut
    // together with the quad. When clipping fails, the item keeps its old corners and is only
    // hidden.
    if (!TRectangle::ClipTextured(clipped, quad, clipRectangle_)) {
        item.visible = false;
        return;
    }
    item.visible = true;
    item.effect = useAlternateEffect_ ? alternateEffect_.Get() : effect_.Get();
    item.texture = texture;
    // Alpha always comes from opacity_; the alpha of color_ is ignored.
    item.color = {color_.r, color_.g, color_.b, opacity_};
    PutCorners(item.corners.data(), clipped);
    item.depth = depth_;
    // The row index is horizontal + 2 × vertical. With both flips, row {2, 3, 0, 1} gives the
    // bottom-left corner the top-right texture pair, which turns the image half a turn.
    const std::array<int, 4>& order = kPairOrder[(flipHorizontal_ ? 1u : 0u) + (flipVertical_ ? 2u : 0u)];
    for (std::size_t corner = 0; corner < order.size(); ++corner)
        item.texCoords[corner] = clipped.GetTexturePair(order[corner]);
}

void Graphics::Submit(Engine::TextRenderContext& item)
{
    // Static: it queues the item whichever Graphics filled it.
    Queue(item);
}

void Graphics::SubmitString(Engine::StringRenderContext& item)
{
    Queue(item);
}

void Graphics::DrawText(Engine::StringRenderContext& item, float x, float y, const std::string& text,
                        Engine::BitmapFont* font)
{
    // Cleared first, so a hidden or empty result never leaves the previous text's geometry behind.
    item.vertices.clear();
    item.texCoords.clear();
    item.indices.clear();
    if (!font) {
        item.visible = false;
        return;
    }
    float width = 0.0f;
    float height = 0.0f;
    font->GetTextExtent(text, width, height);
    NRectangle overlap;
    // Rejects text whose whole extent misses the clip before any glyph is looked up. Text that is
    // partly visible continues, and each glyph is clipped on its own.
    if (!NRectangle::Intersect(overlap, NRectangle(x, y, width, height), clipRectangle_)) {
        item.visible = false;
        return;
    }
    item.visible = true;
    // Reserves for one quad per byte up to the cap. Spaces and control characters take no quad, so
    // this can reserve more than is used.
    const std::size_t room = std::min<std::size_t>(text.size(), kMaxStringQuads);
    item.vertices.reserve(4 * room);
    item.texCoords.reserve(4 * room);
    item.indices.reserve(6 * room);

    Engine::Glyph space;
    // The space glyph's advance moves the pen for a space, and four times that advance for a tab.
    font->GetGlyph(' ', space);
    const auto cell = static_cast<float>(font->GetCellSize());
    float penX = x;
    float penY = y;
    int quads = 0;
    for (const char byte : text) {
        // The cap keeps the 16-bit indices in range: the last quad has base 4 × 16382 = 65528, and
        // its highest index is 65531.
        if (quads == kMaxStringQuads)
            break;
        // Going through unsigned char makes bytes above 127 give glyphs 128 to 255 instead of
        // negative values.
        const int character = static_cast<unsigned char>(byte);
        switch (character) {
        case '\t':
            penX += 4.0f * static_cast<float>(space.advance);
            continue;
        case ' ':
            penX += static_cast<float>(space.advance);
            continue;
        case '\n':
            // Lines stack downwards: y falls by the line height, and x returns to the start of the
            // text.
            penY -= font->GetLineHeight();
            penX = x;
            continue;
        case '\r':
            continue;
        default:
            break;
        }
        Engine::Glyph glyph;
        font->GetGlyph(character, glyph);
        // A glyph that does not start at the pen's origin stands on whole
        // pixels.
        float bearing = glyph.cellOffset;
        float quadX = penX;
        // For example, with the pen at 10, spacing 1, cellOffset 1.3 and advance 8: quadX is 11,
        // the bearing becomes 2, the quad's left edge is 9, and the pen ends at 18. A glyph with
        // the pen exactly at 0 keeps its fractional bearing and gets no spacing.
        if (penX != 0.0f) {
            bearing = std::ceil(bearing);
            quadX = penX + static_cast<float>(glyph.spacing);
        }
        penX = quadX + static_cast<float>(glyph.advance);
        // The spacing added before the glyph is taken back here, so it shifts only the quad, and
        // the pen moves by the glyph's advance alone.
        if (penX != 0.0f)
            penX -= static_cast<float>(glyph.spacing);

        float uv[8];
        font->GetGlyphUV(character, uv);
        // Each glyph quad is one full cell square, shifted left by the bearing. The UV array holds
        // four (u, v) pairs in corner order.
        TRectangle quad(quadX - bearing, penY, cell, cell);
        for (int corner = 0; corner < TRectangle::kCorners; ++corner)
            quad.SetTexturePair(corner, {uv[2 * corner], uv[2 * corner + 1]});
        TRectangle clipped;
        // A glyph that is clipped away still advances the pen, but it adds no quad and is not
        // counted.
        if (!TRectangle::ClipTextured(clipped, quad, clipRectangle_))
            continue;
        // Text always uses the plain effect, whatever the alternate-effect flag says.
        item.effect = effect_.Get();
        item.texture = font->GetTexture();
        item.color = {color_.r, color_.g, color_.b, opacity_};
        item.depth = depth_;
        const std::size_t first = item.vertices.size();
        item.vertices.resize(first + 4);
        PutCorners(&item.vertices[first], clipped);
        for (int corner = 0; corner < TRectangle::kCorners; ++corner)
            item.texCoords.push_back(clipped.GetTexturePair(corner));
        // Two triangles per quad, (0, 1, 2) and (0, 2, 3), offset by four vertices for each
        // earlier quad; the third quad uses indices 8 to 11.
        const auto base = static_cast<std::uint16_t>(4 * quads);
        for (const int offset : {0, 1, 2, 0, 2, 3})
            item.indices.push_back(static_cast<std::uint16_t>(base + offset));
        ++quads;
    }
}

// The order of fields here is the stream format, and Load reads the same order, so both must
// change together. The pattern is written low byte first, and the flags follow in the order
// extraFlag, flipHorizontal, flipVertical, useAlternateEffect.
void Graphics::Save(Core::File& file) const
{
    Math::WriteColor(file, color_);
    clipRectangle_.Write(file);
    file.WriteFloat(depth_);
    file.WriteFloat(opacity_);
    file.WriteInt32(extraValue_);
    const std::array<std::uint8_t, 2> pattern{static_cast<std::uint8_t>(extraPattern_ & 0xFF),
                                              static_cast<std::uint8_t>(extraPattern_ >> 8)};
    file.Write(pattern.data(), static_cast<int>(pattern.size()));
    for (const bool flag : {extraFlag_, flipHorizontal_, flipVertical_, useAlternateEffect_})
        file.WriteBool(flag);
    // Only the font's file name is written; without a font, an empty string is written.
    Core::WriteString(file, font_ ? Core::GetFileName(font_->GetPath()) : std::string());
}

// Everything is read into locals first, so a failed record leaves every field as it was.
void Graphics::Load(Core::File& file)
{
    Math::Color color;
    NRectangle clip;
    float depth = 0.0f;
    float opacity = 0.0f;
    std::int32_t extraValue = 0;
    std::array<std::uint8_t, 2> pattern{};
    std::array<bool, 4> flags{};
    std::string fontName;
    Math::ReadColor(file, color);
    clip.Read(file);
    file.ReadFloat(depth);
    file.ReadFloat(opacity);
    file.ReadInt32(extraValue);
    file.Read(pattern.data(), static_cast<int>(pattern.size()));
    for (bool& flag : flags)
        file.ReadBool(flag);
    Core::ReadString(file, fontName);
    if (!AreFinite(color, depth, opacity))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    color_ = color;
    clipRectangle_ = clip;
    depth_ = depth;
    opacity_ = opacity;
    extraValue_ = extraValue;
    // Reassembled low byte first: bytes 0x34 and 0x12 give 0x1234.
    extraPattern_ = static_cast<std::uint16_t>(pattern[0] | (pattern[1] << 8));
    extraFlag_ = flags[0];
    flipHorizontal_ = flags[1];
    flipVertical_ = flags[2];
    useAlternateEffect_ = flags[3];
    // Saved games and peers name the font; it is only looked for in the
    // fonts folder.
    const std::string name = Core::GetStoredFileName(fontName);
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    // An empty name or a missing font cache leaves the font null.
    font_ = name.empty() || !cache ? nullptr : cache->GetFont(GetFontPath(name)).Get();
}

int Graphics::GetScreenWidth()
{
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetSettings().width : 0;
}

int Graphics::GetScreenHeight()
{
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetSettings().height : 0;
}

Math::Vector2D Graphics::GetMousePosition()
{
    const Input::Mouse* mouse = Input::GetMouse();
    return mouse ? mouse->GetPosition() : Math::Vector2D();
}

void Graphics::SetMousePosition(const Math::Vector2D& position)
{
    // Without a mouse nothing happens.
    if (Input::Mouse* mouse = Input::GetMouse())
        mouse->SetPosition(ToWindowPixel(position.x, GetScreenWidth()), ToWindowPixel(position.y, GetScreenHeight()));
}

void Graphics::Publish(Graphics* graphics)
{
    publishedGraphics = graphics;
}

Graphics* GetGraphics()
{
    return publishedGraphics;
}

} // namespace GUI
