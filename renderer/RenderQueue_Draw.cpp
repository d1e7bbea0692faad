// The queue's drawing: the flush of one viewport's lists and the screen
// objects' pass.
#include "renderer/RenderQueue.h"

#include "math/Trigonometry.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/IRenderer.h"
#include "renderer/LightingState.h"
#include "renderer/ScissorState.h"
#include "renderer/TexturingState.h"
#include "renderer/ViewportPassSource.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

namespace Renderer {

namespace {

// Technique 0 of an effect and pass 0 of that technique, each null when
// missing.
struct EffectParts
{
    Technique* technique = nullptr;
    Pass* pass = nullptr;
};

EffectParts PartsOf(const Effect* effect)
{
    EffectParts parts;
    if (!effect || effect->GetTechniqueCount() == 0)
        return parts;
    parts.technique = effect->GetTechnique(0);
    if (parts.technique->GetPassCount() > 0)
        parts.pass = parts.technique->GetPass(0);
    return parts;
}

// An identity for grouping: 0 for none, then in creation order.
template <typename T>
std::uint64_t GroupKey(const T* object)
{
    return object ? object->GetCreationNumber() + 1 : 0;
}

// A depth that sorts: not-a-number (from a broken matrix) goes last instead
// of breaking the sort's ordering.
float SortableDepth(float depth)
{
    return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth;
}

// Whether the pass drops every fragment of a colour whose alpha is 0: it
// draws unlit, textures with unit 0 alone, multiplying the colour's alpha by
// the texel's or leaving it, and its alpha test drops alpha 0.
bool DropsTransparentColour(const Pass& pass)
{
    bool unlit = false;
    bool keepsZeroAlpha = false;
    bool dropsZeroAlpha = false;
    for (unsigned i = 0; i < pass.GetStateCount(); ++i) {
        const State& state = *pass.GetState(static_cast<int>(i));
        switch (state.GetKind()) {
        case StateKind::Lighting:
            unlit = !static_cast<const LightingState&>(state).Enabled;
            break;
        case StateKind::TextureUnit0: {
            const auto& unit = static_cast<const TexturingState&>(state);
            keepsZeroAlpha = !unit.Enabled || unit.Mode == TextureMode::Modulate;
            break;
        }
        case StateKind::TextureUnit1:
        case StateKind::TextureUnit2:
        case StateKind::TextureUnit3:
        case StateKind::TextureUnit4:
        case StateKind::TextureUnit5:
        case StateKind::TextureUnit6:
        case StateKind::TextureUnit7:
            return false;
        case StateKind::AlphaTesting: {
            const auto& test = static_cast<const AlphaTestingState&>(state);
            dropsZeroAlpha = test.Enabled && test.Reference == 0.0f &&
                             (test.Function == CompareFunction::NotEqual || test.Function == CompareFunction::Greater);
            break;
        }
        default:
            break;
        }
    }
    return unlit && keepsZeroAlpha && dropsZeroAlpha;
}

// A mesh item of colour alpha 0 whose every fragment its drawing effect drops
// leaves no pixel; it is not drawn. Particles are drawn all the same: their
// effect takes each item's factors.
bool LeavesNoPixel(const RenderItem& item, const Effect* drawingEffect)
{
    if (item.color.a != 0.0f || item.particle || !item.mesh || !item.mesh->colors.empty())
        return false;
    const EffectParts parts = PartsOf(drawingEffect);
    return parts.pass && DropsTransparentColour(*parts.pass);
}

// Window pixels [x0, x1) x [y0, y1), counted from the bottom left as the
// scissor rectangle is.
struct PixelRect
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    long long GetArea() const { return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect Within(const PixelRect& other) const
    {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
};

PixelRect WholeViewport(const ViewportRect& viewport)
{
    return {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
}

// Where a sprite quad lies on the window under the matrix to clip space:
// inner, the pixels it surely covers when it stands upright (empty when it
// is turned, or reaches outside the depth range); outer, the pixels it may
// touch.
struct QuadPixels
{
    PixelRect inner;
    PixelRect outer;
};

QuadPixels PixelsOfQuad(const Math::Matrix4x4& toClip, const ViewportRect& viewport)
{
    // Less than a pixel's thousandth across: an edge that runs along an axis.
    constexpr float kUpright = 1e-3f;
    constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const PixelRect whole = WholeViewport(viewport);
    std::array<float, 4> xs{};
    std::array<float, 4> ys{};
    for (int i = 0; i < 4; ++i) {
        const Math::Vector4D clip = Math::TransformVector4D(toClip, {kCorners[i][0], kCorners[i][1], 0.0f, 1.0f});
        // Behind the eye or beyond the depth range: nothing is known.
        if (!(clip.w > 0.0f) || !(std::fabs(clip.z) < clip.w))
            return {{}, whole};
        // Clamped a pixel beyond the viewport, so the integers below hold.
        xs[i] = std::clamp(static_cast<float>(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width,
                           static_cast<float>(whole.x0 - 1), static_cast<float>(whole.x1 + 1));
        ys[i] = std::clamp(static_cast<float>(viewport.y) + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height,
                           static_cast<float>(whole.y0 - 1), static_cast<float>(whole.y1 + 1));
    }
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    QuadPixels pixels;
    pixels.outer = PixelRect{static_cast<int>(std::floor(*minX)) - 1, static_cast<int>(std::floor(*minY)) - 1,
                             static_cast<int>(std::ceil(*maxX)) + 1, static_cast<int>(std::ceil(*maxY)) + 1}
                       .Within(whole);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (std::fabs(xs[i] - xs[j]) > kUpright && std::fabs(ys[i] - ys[j]) > kUpright)
            return pixels;
    }
    // A pixel in from every edge: whatever rule decides the edge pixels,
    // these centres lie inside.
    pixels.inner = PixelRect{static_cast<int>(std::ceil(*minX)) + 1, static_cast<int>(std::ceil(*minY)) + 1,
                             static_cast<int>(std::floor(*maxX)) - 1, static_cast<int>(std::floor(*maxY)) - 1}
                       .Within(whole);
    return pixels;
}

// The parts of area outside hole: at most four bands, count of them used.
struct Bands
{
    std::array<PixelRect, 4> rects;
    std::size_t count = 0;
};

Bands AreaAround(const PixelRect& area, const PixelRect& hole)
{
    const PixelRect inside = hole.Within(area);
    const PixelRect candidates[4] = {{area.x0, area.y0, area.x1, inside.y0},
                                     {area.x0, inside.y1, area.x1, area.y1},
                                     {area.x0, inside.y0, inside.x0, inside.y1},
                                     {inside.x1, inside.y0, area.x1, inside.y1}};
    Bands bands;
    for (const PixelRect& band : candidates) {
        if (!band.IsEmpty())
            bands.rects[bands.count++] = band;
    }
    return bands;
}

// The largest pixels that opaque sprites surely cover, with their places in
// the drawing order; a fixed few, so a frame allocates nothing.
class Covers
{
public:
    void Add(std::size_t place, const PixelRect& pixels)
    {
        if (pixels.GetArea() == 0)
            return;
        Cover* slot = count_ < covers_.size() ? &covers_[count_++] : nullptr;
        if (!slot) {
            slot = &*std::min_element(covers_.begin(), covers_.end(), [](const Cover& a, const Cover& b) {
                return a.pixels.GetArea() < b.pixels.GetArea();
            });
            if (slot->pixels.GetArea() >= pixels.GetArea())
                return;
        }
        *slot = {place, pixels};
    }

    // Of the covers drawn after place, the one that hides most of area.
    PixelRect LargestAfter(std::size_t place, const PixelRect& area) const
    {
        PixelRect largest;
        for (std::size_t i = 0; i < count_; ++i) {
            if (covers_[i].place > place && covers_[i].pixels.Within(area).GetArea() > largest.Within(area).GetArea())
                largest = covers_[i].pixels;
        }
        return largest;
    }

private:
    struct Cover
    {
        std::size_t place = 0;
        PixelRect pixels;
    };
    std::array<Cover, 8> covers_{};
    std::size_t count_ = 0;
};

// What covering the whole window replaced.
struct WindowArea
{
    ScissorState savedScissor;
    ViewportRect savedViewport;
};

// Scissor test off over the window, viewport over the window.
WindowArea CoverWindow(IRenderer& renderer)
{
    const RendererSettings& settings = renderer.GetSettings();
    WindowArea area;
    renderer.GetScissorState(area.savedScissor);
    ScissorState whole;
    whole.Width = settings.width;
    whole.Height = settings.height;
    whole.Enabled = false;
    renderer.SetScissorState(whole);
    area.savedViewport = renderer.GetViewport();
    renderer.SetViewport({0, 0, settings.width, settings.height, 0.0f, 1.0f});
    return area;
}

void RestoreWindowArea(IRenderer& renderer, const WindowArea& area)
{
    renderer.SetViewport(area.savedViewport);
    renderer.SetScissorState(area.savedScissor);
}

} // namespace

bool RenderQueue::SortKey::operator<(const SortKey& other) const
{
    if (depth != other.depth)
        return depth < other.depth;
    if (effect != other.effect)
        return effect < other.effect;
    if (mesh != other.mesh)
        return mesh < other.mesh;
    if (range != other.range)
        return range < other.range;
    return index < other.index;
}

void RenderQueue::SortOpaque()
{
    keys_.clear();
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        const RenderItem& item = opaque_[i];
        if (LeavesNoPixel(item, GetDrawingEffect(item)))
            continue;
        // Unsigned, so the default range -1 comes last.
        keys_.push_back({0.0f, GroupKey(item.effect.Get()), GroupKey(item.mesh.Get()),
                         static_cast<std::uint32_t>(item.meshRangeIndex), static_cast<std::uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::SortByDepth(std::vector<RenderItem>& items)
{
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].depth = items[i].worldMatrix.m[14];
        if (LeavesNoPixel(items[i], GetDrawingEffect(items[i])))
            continue;
        keys_.push_back({SortableDepth(items[i].depth), 0, 0, 0, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::SortScreenObjects()
{
    keys_.clear();
    for (std::size_t i = 0; i < screenObjects_.size(); ++i)
        keys_.push_back({SortableDepth(screenObjects_[i]->GetDepth()), 0, 0, 0, static_cast<std::uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::Flush()
{
    assert(renderer_);
    DrawBackgrounds();
    SortOpaque();
    DrawItems(opaque_);
    SortByDepth(blended_);
    DrawItems(blended_);
    if (IsLastViewportPass())
        DrawHud();
}

// In window pixels over the viewport, in list order. Neighbours that share a
// texture, technique or pass share its binding, capture or application.
void RenderQueue::DrawBackgrounds()
{
    const ViewportRect viewport = renderer_->GetViewport();
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(
        Math::Matrix4x4::Ortho2D(static_cast<float>(viewport.x), static_cast<float>(viewport.x + viewport.width),
                                 static_cast<float>(viewport.y), static_cast<float>(viewport.y + viewport.height)));

    struct Shared
    {
        EffectParts parts;
        ITexture* texture = nullptr;
    };
    const auto sharedOf = [this](std::size_t i) {
        Shared shared;
        if (i < backgrounds_.size()) {
            shared.parts = PartsOf(backgrounds_[i].effect.Get());
            shared.texture = backgrounds_[i].texture.Get();
        }
        return shared;
    };
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
        const Shared previous = i > 0 ? sharedOf(i - 1) : Shared{};
        const Shared own = sharedOf(i);
        const Shared next = sharedOf(i + 1);
        if (own.texture && own.texture != previous.texture)
            renderer_->SetTexture(0, own.texture);
        if (own.parts.technique && own.parts.technique != previous.parts.technique)
            own.parts.technique->CaptureDefaultStates();
        if (own.parts.pass && own.parts.pass != previous.parts.pass)
            own.parts.pass->Apply();
        DrawScreenGeometry(backgrounds_[i], PrimitiveType::Triangles);
        if (own.parts.technique && own.parts.technique != next.parts.technique)
            own.parts.technique->RestoreDefaultStates();
        if (own.texture && own.texture != next.texture)
            renderer_->SetTexture(0, nullptr);
    }

    renderer_->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(savedView);
}

// Neighbours that draw with the same effect and texture share its capture,
// application and restoring. An opaque sprite writes every pixel it covers
// whatever lay there, so a sprite drawn before it is drawn only around it
// (through the scissor): the same picture for less work.
void RenderQueue::DrawItems(const std::vector<RenderItem>& items)
{
    // Less than this many pixels saved is not worth the extra draws.
    constexpr long long kWorthSplitting = 64 * 64;
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const auto sameStates = [&](std::size_t a, std::size_t b) {
        if (b >= keys_.size())
            return false;
        const RenderItem& first = items[keys_[a].index];
        const RenderItem& second = items[keys_[b].index];
        // A particle's effect takes the item's own factors.
        return !first.particle && !second.particle && first.texture.Get() == second.texture.Get() &&
               GetDrawingEffect(first) == GetDrawingEffect(second);
    };
    const ViewportRect viewport = renderer_->GetViewport();
    const Math::Matrix4x4 toClip = renderer_->GetProjectionMatrix() * savedView;
    const auto pixelsOf = [&](const RenderItem& item) {
        return item.spriteQuad && !item.screenSpace ? PixelsOfQuad(toClip * item.worldMatrix, viewport)
                                                    : QuadPixels{{}, WholeViewport(viewport)};
    };
    Covers covers;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        if (GetDrawingEffect(item) == opaqueSpriteEffect_.Get())
            covers.Add(i, pixelsOf(item).inner);
    }
    ScissorState saved;
    renderer_->GetScissorState(saved);
    PixelRect open = WholeViewport(viewport);
    if (saved.Enabled)
        open = open.Within({saved.X, saved.Y, saved.X + saved.Width, saved.Y + saved.Height});

    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        if (item.screenSpace)
            renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
        const bool withPrevious = i > 0 && sameStates(i - 1, i);
        const bool withNext = sameStates(i, i + 1);
        PixelRect area;
        PixelRect hole;
        if (item.spriteQuad && !item.particle) {
            area = pixelsOf(item).outer.Within(open);
            hole = covers.LargestAfter(i, area);
        }
        if (hole.Within(area).GetArea() < kWorthSplitting) {
            DrawItem(item, withPrevious, withNext);
        } else {
            Bands bands = AreaAround(area, hole);
            // Wholly hidden: drawn into no pixel, so its states still come
            // and go in turn.
            if (bands.count == 0)
                bands.rects[bands.count++] = {};
            for (std::size_t band = 0; band < bands.count; ++band) {
                const PixelRect& rect = bands.rects[band];
                ScissorState scissor;
                scissor.X = rect.x0;
                scissor.Y = rect.y0;
                scissor.Width = std::max(0, rect.x1 - rect.x0);
                scissor.Height = std::max(0, rect.y1 - rect.y0);
                scissor.Enabled = true;
                renderer_->SetScissorState(scissor);
                DrawItem(item, band == 0 ? withPrevious : true, band + 1 == bands.count ? withNext : true);
            }
            renderer_->SetScissorState(saved);
        }
        if (item.screenSpace)
            renderer_->SetViewMatrix(savedView);
    }
}

Effect* RenderQueue::GetDrawingEffect(const RenderItem& item) const
{
    if (item.primitiveType == PrimitiveType::Lines)
        return lineEffect_.Get();
    if (item.primitiveType == PrimitiveType::Points)
        return pointEffect_.Get();
    if (item.spriteQuad && item.effect.Get() == spriteEffect_.Get() && item.texture && item.texture->IsOpaque() &&
        item.color.a >= 1.0f)
        return opaqueSpriteEffect_.Get();
    return item.effect.Get();
}

void RenderQueue::DrawItem(const RenderItem& item, bool withPrevious, bool withNext)
{
    if ((item.spriteQuad || item.particle) && item.effect)
        item.effect->SetTexture(1, item.texture.Get());
    Effect* effect = GetDrawingEffect(item);
    if (effect == opaqueSpriteEffect_.Get())
        effect->SetTexture(1, item.texture.Get());
    const EffectParts parts = PartsOf(effect);
    renderer_->SetPrimitiveType(item.primitiveType);
    if (!withPrevious)
        renderer_->SetTexture(0, effect ? effect->GetTexture(1) : nullptr);
    if (item.particle && effect) {
        // A sprite quad or a line or point primitive draws with an effect
        // that has no factors to take.
        if (auto* particleEffect = dynamic_cast<ParticleEffect*>(effect)) {
            particleEffect->SourceFactor = item.sourceFactor;
            particleEffect->DestinationFactor = item.destinationFactor;
        }
        effect->Prepare();
    }
    // An item without an effect (or with an empty one) is drawn with the
    // states the renderer has.
    const bool withStates = parts.technique && parts.pass;
    if (withStates && !withPrevious) {
        parts.technique->CaptureDefaultStates();
        parts.pass->Apply();
    }
    if (item.mesh)
        DrawMesh(item);
    else
        DrawVertexArray(item);
    if (withNext)
        return;
    if (withStates)
        parts.technique->RestoreDefaultStates();
    renderer_->SetTexture(0, nullptr);
}

void RenderQueue::DrawMesh(const RenderItem& item)
{
    const Engine::Mesh& mesh = *item.mesh;
    const bool fromBuffers = mesh.GetVertexBufferObject() != nullptr;
    if (fromBuffers)
        mesh.BindBufferObjects(*renderer_);
    else
        mesh.BindArrays(*renderer_);
    renderer_->SetColor(item.color);
    renderer_->SetWorldMatrix(item.worldMatrix);
    renderer_->SetTextureMatrix(0, item.textureMatrix);
    if (fromBuffers) {
        mesh.DrawRangeFromBuffers(*renderer_, item.meshRangeIndex);
        mesh.UnbindBufferObjects(*renderer_);
    } else {
        mesh.DrawRange(*renderer_, item.meshRangeIndex);
        mesh.UnbindArrays(*renderer_);
    }
}

void RenderQueue::DrawVertexArray(const RenderItem& item)
{
    renderer_->SetWorldMatrix(item.worldMatrix);
    renderer_->SetVertexArray(item.vertexArray);
    renderer_->SetColor(item.color);
    renderer_->Draw(item.vertexCount);
    renderer_->SetVertexArray(nullptr);
    renderer_->SetColorArray(nullptr);
}

// Over the whole window with a camera of its own: a 45 degree perspective
// from the distance at which one unit at z = 0 covers one pixel.
void RenderQueue::DrawHud()
{
    const WindowArea area = CoverWindow(*renderer_);
    SortByDepth(hud_);
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    const auto width = static_cast<float>(renderer_->GetSettings().width);
    const auto height = static_cast<float>(renderer_->GetSettings().height);
    const Math::SineCosine halfAngle = Math::SinCos(22.5f * Math::kDegreesToRadians);
    const float distance = height / (2.0f * (halfAngle.sine / halfAngle.cosine));
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Perspective(45.0f, width / height, 1.0f, 10000.0f));
    renderer_->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -distance));
    DrawItems(hud_);
    renderer_->SetViewMatrix(savedView);
    renderer_->SetProjectionMatrix(savedProjection);
    RestoreWindowArea(*renderer_, area);
}

void RenderQueue::DrawScreenObjects()
{
    assert(renderer_);
    SortScreenObjects();
    const WindowArea area = CoverWindow(*renderer_);
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    const RendererSettings& settings = renderer_->GetSettings();
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, static_cast<float>(settings.width), 0.0f,
                                                            static_cast<float>(settings.height)));

    for (const SortKey& key : keys_) {
        Engine::ScreenObject& object = *screenObjects_[key.index];
        const Core::SmartPointer<Effect> effect = object.GetEffect();
        const EffectParts parts = PartsOf(effect.Get());
        const Core::SmartPointer<ITexture> texture = object.GetTexture();
        object.PrepareDraw();
        if (texture)
            renderer_->SetTexture(0, texture.Get());
        if (parts.technique)
            parts.technique->CaptureDefaultStates();
        if (parts.pass)
            parts.pass->Apply();
        DrawScreenGeometry(object, object.GetPrimitiveType());
        if (parts.technique)
            parts.technique->RestoreDefaultStates();
        if (texture)
            renderer_->SetTexture(0, nullptr);
    }

    renderer_->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(savedView);
    RestoreWindowArea(*renderer_, area);
    screenObjects_.clear();
}

void RenderQueue::DrawScreenGeometry(const Engine::ScreenObject& object, PrimitiveType type)
{
    renderer_->SetWorldMatrix(*object.GetWorldMatrix());
    renderer_->SetTextureMatrix(0, *object.GetTextureMatrix());
    renderer_->SetColorArray(nullptr);
    renderer_->SetSecondaryColorArray(nullptr);
    renderer_->SetNormalArray(nullptr);
    renderer_->SetVertexArray(object.GetVertices());
    renderer_->SetIndexArray16(object.GetIndices());
    renderer_->SetTexCoordArray(0, object.GetTexCoords());
    renderer_->SetColor(object.GetColor());
    renderer_->SetPrimitiveType(type);
    if (const std::int32_t count = object.GetIndexCount(); count != 0)
        renderer_->DrawRange(0, count - 1);
    renderer_->SetColorArray(nullptr);
    renderer_->SetSecondaryColorArray(nullptr);
    renderer_->SetNormalArray(nullptr);
    renderer_->SetVertexArray(nullptr);
    renderer_->SetIndexArray16(nullptr);
    renderer_->SetTexCoordArray(0, nullptr);
}

} // namespace Renderer
