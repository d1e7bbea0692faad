/*
 * Lays out a bitmap-font string as one mesh and queues it. Draw skips texts that are hidden,
 * empty, laid out by their owner or without a usable font; otherwise Layout empties the mesh and
 * walks the string byte by byte, adding six vertices and six texture coordinates for each. Layout
 * then culls non-HUD text against the current scene graph's frustum and adds one render item. Read
 * commits stream values only after every field has read and checked, then remakes the effect and
 * the font.
 */
#include "engine/Text.h"

#include "core/File.h"
#include "core/String.h"
#include "engine/SceneGraph.h"
#include "math/BoundingBox.h"
#include "math/Matrix4x4.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderItem.h"
#include "renderer/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr int kVerticesPerCharacter = 6;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kTab = 9;
constexpr int kSpace = 32;
constexpr int kSpacesPerTab = 4;

Core::SmartPointer<Renderer::Effect> MakeEffect(bool ownLayout)
{
    return ownLayout ? Renderer::CreateTexturedEffectNearest() : Renderer::CreateTexturedEffect();
}

// Counts six vertices per byte, not per visible glyph: "ab" followed by a line feed gives 18.
int VertexCount(const std::string& text)
{
    return kVerticesPerCharacter * static_cast<int>(text.size());
}

} // namespace

Text::Text(const std::string& text, bool ownLayout)
    : text_(text)
    , mesh_(new Mesh())
    , ownLayout_(ownLayout)
    , effect_(MakeEffect(ownLayout))
{
    ResetMesh();
}

// The cloned mesh lets the copy lay out without touching the original's vertices. The shared
// effect means a page set by either one's Layout is seen by both.
Text::Text(const Text& other)
    : Node(other)
    , text_(other.text_)
    , mesh_(other.mesh_->Clone())
    , font_(other.font_)
    , color_(other.color_)
    , opacity_(other.opacity_)
    , vector_(other.vector_)
    , ownLayout_(other.ownLayout_)
    , reserved1_(other.reserved1_)
    , reserved2_(other.reserved2_)
    , effect_(other.effect_)
    , reserved3_(other.reserved3_)
    , reserved4_(other.reserved4_)
{
}

void Text::Write(Core::File& file)
{
    Node::Write(file);
    Core::WriteString(file, text_);
    Core::WriteString(file, font_ ? font_->GetPath() : std::string());
    Math::WriteColor(file, color_);
    file.WriteFloat(opacity_);
    Math::WriteVector2D(file, vector_);
    file.WriteBool(ownLayout_);
    for (float value : {reserved1_, reserved2_, reserved3_, reserved4_})
        file.WriteFloat(value);
}

void Text::Read(Core::File& file)
{
    Node::Read(file);
    std::string text;
    std::string fontPath;
    Core::ReadString(file, text);
    Core::ReadString(file, fontPath);
    // Colour, opacity, text and flag go into locals and reach the members only after the checks
    // below; the vector and the reserved floats are read straight into the members.
    Math::Color color = color_;
    float opacity = opacity_;
    Math::ReadColor(file, color);
    file.ReadFloat(opacity);
    Math::ReadVector2D(file, vector_);
    bool ownLayout = ownLayout_;
    file.ReadBool(ownLayout);
    for (float* value : {&reserved1_, &reserved2_, &reserved3_, &reserved4_})
        file.ReadFloat(*value);
    if (file.HasFailed())
        return;
    // The values the setters take, no others.
    if (!IsFinite(color) || !IsFinite(opacity)) {
        file.MarkFailed();
        return;
    }
    color_ = color;
    opacity_ = opacity;
    text_ = text;
    ownLayout_ = ownLayout;
    effect_ = MakeEffect(ownLayout_);
    // Streams come from saved games and peers: only the font's name is
    // taken, and the font is looked for in the fonts folder.
    const std::string stem = Core::GetStoredFileName(fontPath);
    font_ = new BitmapFont(stem.empty() ? std::string() : BitmapFont::MakeFontPath(stem));
}

void Text::Draw()
{
    // The cell-size check keeps Layout away from fonts without glyph cells; ownLayout texts are
    // left for their owner to lay out.
    if (!GetVisible() || text_.empty() || ownLayout_ || !font_ || font_->GetCellSize() == 0)
        return;
    Layout();
}

void Text::ResetMesh()
{
    mesh_->Clear();
    mesh_->AddRange({0, VertexCount(text_) - 1, -1, true});
}

void Text::AddEmptyQuad()
{
    for (int i = 0; i < kVerticesPerCharacter; ++i) {
        mesh_->AddVertex({0.0f, 0.0f, 0.0f});
        mesh_->AddTexCoord({0.0f, 0.0f});
    }
}

void Text::Layout()
{
    const BitmapFont& font = *font_;
    // Empties the previous layout, so each draw rebuilds the mesh from the current text.
    ResetMesh();
    effect_->SetTexture(1, font.GetTexture().Get());
    mesh_->ReserveVertices(VertexCount(text_));
    mesh_->ReserveTexCoords(VertexCount(text_));

    const float cell = static_cast<float>(font.GetCellSize());
    Glyph space;
    // The space glyph is looked up once. Its advance moves the pen for a space and four times over
    // for a tab, so an advance of 5 moves a tab 20.
    font.GetGlyph(kSpace, space);
    const float spaceAdvance = static_cast<float>(space.advance);
    // The maxima start at the smallest positive float, not the lowest one, so
    // the box always reaches the origin; that only widens the culling box.
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::min();
    float maxY = std::numeric_limits<float>::min();
    float x = 0.0f;
    // The pen starts at the origin. Each line feed moves it down by the whole part of the line
    // height (17.6 gives 17) and back to x 0; a carriage return only adds its placeholder quad.
    float y = 0.0f;
    for (const char byte : text_) {
        // The unsigned cast keeps bytes above 127 as 128 to 255 for the glyph lookup.
        const int character = static_cast<unsigned char>(byte);
        switch (character) {
        case kLineFeed:
            y -= std::trunc(font.GetLineHeight());
            x = 0.0f;
            AddEmptyQuad();
            continue;
        case kSpace:
            x += spaceAdvance;
            AddEmptyQuad();
            continue;
        case kTab:
            x += kSpacesPerTab * spaceAdvance;
            AddEmptyQuad();
            continue;
        case kCarriageReturn:
            AddEmptyQuad();
            continue;
        default:
            break;
        }
        Glyph glyph;
        font.GetGlyph(character, glyph);
        float uv[8];
        font.GetGlyphUV(character, uv);
        // A line's first glyph keeps its exact offset; later ones a whole
        // number of pixels, with their spacing before them.
        float offset = glyph.cellOffset;
        float x0 = 0.0f;
        // Take advance 8, spacing 1 and cellOffset 1.3. A first glyph gets x0 0 and offset 1.3,
        // and leaves x at 7. The next gets x0 8 and offset 2, so its quad starts at 6, and it
        // leaves x at 15. A glyph after a space or tab never counts as first.
        if (x != 0.0f) {
            offset = std::ceil(glyph.cellOffset);
            x0 = x + static_cast<float>(glyph.spacing);
        }
        x = x0 + static_cast<float>(glyph.advance);
        if (x != 0.0f)
            x -= static_cast<float>(glyph.spacing);

        // A full cell square runs from c0 at the lower left, counter-clockwise through c1, c2 and
        // c3. The box takes its left and top from c3 and its right and bottom from c1.
        const Math::Vector3D c0{x0 - offset, y, 0.0f};
        const Math::Vector3D c1{c0.x + cell, c0.y, 0.0f};
        const Math::Vector3D c2{c0.x + cell, c0.y + cell, 0.0f};
        const Math::Vector3D c3{c0.x, c0.y + cell, 0.0f};
        minX = std::min(minX, c3.x);
        maxY = std::max(maxY, c3.y);
        maxX = std::max(maxX, c1.x);
        minY = std::min(minY, c1.y);
        for (const Math::Vector3D& corner : {c0, c1, c2, c2, c3, c0})
            mesh_->AddVertex(corner);
        // uv holds the four corners' (u, v) pairs in c0 to c3 order, repeated here in the
        // triangles' vertex order.
        for (int corner : {0, 1, 2, 2, 3, 0})
            mesh_->AddTexCoord({uv[2 * corner], uv[2 * corner + 1]});
    }

    const Math::Matrix4x4& world = GetParentWorldMatrix();
    if (!IsHUDObject()) {
        const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
        if (sceneGraph) {
            // The layout box gets a depth of one unit (z from 0 to -1) before it is carried into
            // world space for the frustum test.
            const Math::Vector3D corners[8] = {{maxX, maxY, 0.0f},  {minX, maxY, 0.0f},  {minX, maxY, -1.0f},
                                               {maxX, maxY, -1.0f}, {maxX, minY, 0.0f},  {minX, minY, 0.0f},
                                               {minX, minY, -1.0f}, {maxX, minY, -1.0f}};
            Math::BoundingBox box;
            for (int i = 0; i < 8; ++i)
                box.corners[i] = Math::TransformPoint3D(world, corners[i]);
            // Culled text keeps its rebuilt mesh but queues nothing.
            if (sceneGraph->GetFrustum().Classify(box) == Math::kFrustumOutside)
                return;
        }
    }
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    Renderer::RenderItem item;
    item.effect = effect_;
    item.mesh = mesh_;
    item.hud = IsHUDObject();
    // The opacity takes the place of the colour's alpha.
    item.color = {color_.r, color_.g, color_.b, opacity_};
    item.meshRangeIndex = 0;
    item.worldMatrix = world;
    item.primitiveType = Renderer::PrimitiveType::Triangles;
    queue->Add(item);
}

} // namespace Engine
