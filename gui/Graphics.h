#pragma once

#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"
#include "gui/ImageEffect.h"
#include "gui/NRectangle.h"
#include "gui/TRectangle.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "renderer/Effect.h"
#include "renderer/ITexture.h"
#include "renderer/StringRenderContext.h"
#include "renderer/TextRenderContext.h"

#include <cstdint>
#include <string>

namespace Core {
class File;
}

namespace GUI {

// The drawing state of the toolkit: colour, opacity, depth, clip rectangle,
// font and image effects, with which widgets fill their screen items and
// queue them into the current render queue's screen-object list. The state
// is shared, so every widget resets it before use. One instance, owned by
// the HUD. Main thread only.
class Graphics
{
public:
    // A glyph quad's six indices must stay below 65,536.
    static constexpr int kMaxStringQuads = 16383;

    Graphics();
    // Leaves no published pointer to itself behind.
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Every field but the font and the effects back to its initial value;
    // the clip rectangle covers the screen.
    void Reset();
    // The number setters refuse what is not finite.
    void SetClipRectangle(const NRectangle& rectangle);
    void SetFont(Engine::BitmapFont* font) { font_ = font; }
    void SetDepth(float depth);
    void SetOpacity(float opacity);
    // Its red, green and blue colour the items; its alpha is not used.
    void SetColor(const Math::Color& color);
    // Images take the alternate effect while set.
    void SetAlternateEffect(bool on) { useAlternateEffect_ = on; }
    void SetFlipHorizontal(bool on) { flipHorizontal_ = on; }
    void SetFlipVertical(bool on) { flipVertical_ = on; }

    // Fills item with the quad clipped to the clip rectangle; an overlap
    // thinner than a pixel only clears its visible flag.
    void DrawImage(Engine::TextRenderContext& item, const TRectangle& quad, Renderer::ITexture* texture);
    // Queues the item while its visible flag is set.
    static void Submit(Engine::TextRenderContext& item);
    static void SubmitString(Engine::StringRenderContext& item);
    // Lays text out glyph by glyph from the pen (x, y), the bottom-left of
    // its first line, one clipped quad per visible glyph, at most
    // kMaxStringQuads. Without a font nothing is laid out and the visible
    // flag is cleared.
    void DrawText(Engine::StringRenderContext& item, float x, float y, const std::string& text,
                  Engine::BitmapFont* font);

    // Colour, clip rectangle, depth, opacity, the extra fields, the four
    // flags, the font's name. Load is all or nothing (a number that is not
    // finite fails the file), and takes the font by its base name from the
    // fonts folder.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    // The renderer's current display size; 0 without a renderer.
    static int GetScreenWidth();
    static int GetScreenHeight();
    // The mouse in window pixels, y upwards; (0, 0) without a mouse.
    static Math::Vector2D GetMousePosition();
    // Moves the mouse to the position, brought into the window first (NaN
    // gives 0), then truncated.
    static void SetMousePosition(const Math::Vector2D& position);

    const Math::Color& GetColor() const { return color_; }
    ImageEffect* GetEffect() const { return effect_.Get(); }
    ImageEffect* GetAlternateEffect() const { return alternateEffect_.Get(); }
    Renderer::Effect* GetTexturedEffect() const { return texturedEffect_.Get(); }
    Engine::BitmapFont* GetFont() const { return font_.Get(); }
    Renderer::ITexture* GetWhiteTexture() const { return whiteTexture_.Get(); }
    const NRectangle& GetClipRectangle() const { return clipRectangle_; }
    float GetDepth() const { return depth_; }
    float GetOpacity() const { return opacity_; }
    std::int32_t GetExtraValue() const { return extraValue_; }
    std::uint16_t GetExtraPattern() const { return extraPattern_; }
    bool GetExtraFlag() const { return extraFlag_; }
    bool GetFlipHorizontal() const { return flipHorizontal_; }
    bool GetFlipVertical() const { return flipVertical_; }
    bool IsAlternateEffectSet() const { return useAlternateEffect_; }

    // Makes graphics the toolkit-wide drawing state (the HUD's).
    static void Publish(Graphics* graphics);

private:
    Math::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    Core::SmartPointer<ImageEffect> effect_;
    Core::SmartPointer<ImageEffect> alternateEffect_;
    // Held, drawn with by nothing.
    Core::SmartPointer<Renderer::Effect> texturedEffect_;
    Core::SmartPointer<Engine::BitmapFont> font_;
    // Held, drawn with by nothing.
    Core::SmartPointer<Renderer::ITexture> whiteTexture_;
    NRectangle clipRectangle_;
    float depth_ = 0.0f;
    float opacity_ = 1.0f;
    // Reset and stored; nothing reads them.
    std::int32_t extraValue_ = 1;
    std::uint16_t extraPattern_ = 0xAAAA;
    bool extraFlag_ = false;
    bool flipHorizontal_ = false;
    bool flipVertical_ = false;
    bool useAlternateEffect_ = false;
};

// The toolkit-wide drawing state, or null while no HUD exists.
Graphics* GetGraphics();

} // namespace GUI
