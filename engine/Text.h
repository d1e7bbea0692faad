#pragma once

#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"
#include "engine/FiniteValues.h"
#include "engine/Node.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "renderer/Effect.h"
#include "renderer/Mesh.h"

#include <string>
#include <utility>

namespace Engine {

// A leaf that shows a string in a bitmap font. Every draw lays the string
// out in the parent's space, one unit per page pixel, as one full-cell quad
// per character (placeholder quads for white space, so the mesh's one range
// always spans six vertices per character), and queues the mesh tinted by
// the colour and faded by the opacity. A text without a font, or whose font
// has no glyphs, draws nothing.
class Text : public Node
{
    KEL_CLASS(Text, "Engine::Text")

    // An empty text drawn by the engine; what the class registry makes.
    Text()
        : Text(std::string(), false)
    {
    }
    // ownLayout set: the text uses the nearest-filtering effect and the
    // engine never draws it; its owner lays it out.
    Text(const std::string& text, bool ownLayout);
    // The mesh is cloned; font and effect are shared.
    Text(const Text& other);

    // Node record, text, the font's path (empty without a font), colour,
    // opacity, vector, flag and the four reserved floats.
    void Write(Core::File& file) override;
    // The font is a new one (not the cache's) rebuilt from the stem of the
    // path read under the fonts folder, so a stream names no other file;
    // the effect is made anew from the flag.
    void Read(Core::File& file) override;

    // The callback only: no controllers, no world matrix, no box.
    void Update(float dt) override { RunUpdateCallback(dt); }
    void Submit(const Math::Frustum&) override { Draw(); }
    // Lays out and queues the text when it is visible, not empty, drawn by
    // the engine and has a font with glyph cells.
    void Draw() override;
    void DrawTree() override { Draw(); }

    // Refills the mesh in place, puts the font's page into the effect and
    // queues the mesh unless a non-HUD text lies outside the current scene
    // graph's frustum. Needs a font.
    void Layout();

    // Shown from the next draw.
    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }
    void SetFont(Core::SmartPointer<BitmapFont> font) { font_ = std::move(font); }
    const Core::SmartPointer<BitmapFont>& GetFont() const { return font_; }
    // Red, green and blue are drawn; alpha is kept only.
    // Colour and opacity ignore NaN and infinities.
    void SetColor(const Math::Color& color)
    {
        if (IsFinite(color))
            color_ = color;
    }
    const Math::Color& GetColor() const { return color_; }
    // Drawn as the alpha.
    void SetOpacity(float opacity)
    {
        if (IsFinite(opacity))
            opacity_ = opacity;
    }
    float GetOpacity() const { return opacity_; }
    // Copied and streamed; nothing else uses it.
    void SetVector(const Math::Vector2D& vector) { vector_ = vector; }
    const Math::Vector2D& GetVector() const { return vector_; }
    bool HasOwnLayout() const { return ownLayout_; }

    const Core::SmartPointer<Mesh>& GetMesh() const { return mesh_; }
    const Core::SmartPointer<Renderer::Effect>& GetEffect() const { return effect_; }

private:
    // Six vertices at the origin for a character that shows nothing.
    void AddEmptyQuad();
    // The mesh emptied, with one range over six vertices per character.
    void ResetMesh();

    std::string text_;
    Core::SmartPointer<Mesh> mesh_;
    Core::SmartPointer<BitmapFont> font_;
    Math::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
    Math::Vector2D vector_;
    bool ownLayout_ = false;
    // Copied and streamed, never read.
    float reserved1_ = 0.0f;
    float reserved2_ = 0.0f;
    Core::SmartPointer<Renderer::Effect> effect_;
    float reserved3_ = 1.0f;
    float reserved4_ = 0.0f;
};

} // namespace Engine
