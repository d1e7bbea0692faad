// The queue's drawing: the flush of one viewport's lists and the screen
// objects' pass.
#include "renderer/RenderQueue.h"

#include "math/Trigonometry.h"
#include "renderer/DrawingShortcuts.h"
#include "renderer/EffectParts.h"
#include "renderer/FillingState.h"
#include "renderer/IRenderer.h"
#include "renderer/QuadPixels.h"
#include "renderer/ScissorState.h"
#include "renderer/StencilBufferState.h"
#include "renderer/ViewportPassSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

namespace Renderer {

namespace {

// An identity for grouping: 0 for none, then in creation order.
template <typename T>
std::uint64_t GroupKey(const T* object)
{
    // A null object gives 0, and creation number 0 gives 1. So items without an effect or mesh
    // sort before all others, and equal objects group together.
    return object ? object->GetCreationNumber() + 1 : 0;
}

// A depth that sorts: not-a-number (from a broken matrix) goes last instead
// of breaking the sort's ordering.
float SortableDepth(float depth)
{
    // Any comparison with NaN is false, which std::sort's strict ordering cannot tolerate.
    // Infinity sorts after every finite depth.
    return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth;
}

// What covering the whole window replaced.
struct WindowArea
{
    ScissorState savedScissor;
    ViewportRect savedViewport;
};

// Scissor test off over the window, viewport over the window.
WindowArea CoverWindow(IRenderer& renderer)
{
    // The saved viewport and scissor are handed back to RestoreWindowArea, which must be called
    // with them afterwards.
    const RendererSettings& settings = renderer.GetSettings();
    WindowArea area;
    renderer.GetScissorState(area.savedScissor);
    ScissorState whole;
    whole.Width = settings.width;
    whole.Height = settings.height;
    whole.Enabled = false;
    renderer.SetScissorState(whole);
    area.savedViewport = renderer.GetViewport();
    // Depth range 0 to 1 over the full back buffer size from the settings.
    renderer.SetViewport({0, 0, settings.width, settings.height, 0.0f, 1.0f});
    return area;
}

void RestoreWindowArea(IRenderer& renderer, const WindowArea& area)
{
    renderer.SetViewport(area.savedViewport);
    renderer.SetScissorState(area.savedScissor);
}

} // namespace

// Compared field by field in the order declared. The index is unique per list, so no two keys are
// equal and the order never depends on the sort's stability.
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
    // keys_ is shared by all three sorts and each one clears it, so DrawItems must run right after
    // the sort of its own list.
    keys_.clear();
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        const RenderItem& item = opaque_[i];
        // Items that leave no pixel get no key. They stay in opaque_ but are never drawn.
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
        // Element 14 of the world matrix is stored into the item, even for items skipped below,
        // and the smallest value draws first.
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
    // Every screen object gets a key; no pixel test applies here.
    for (std::size_t i = 0; i < screenObjects_.size(); ++i)
        keys_.push_back({SortableDepth(screenObjects_[i]->GetDepth()), 0, 0, 0, static_cast<std::uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::Flush()
{
    // SetRenderer must have been called first; every draw below goes through renderer_.
    assert(renderer_);
    // Backgrounds draw first, then opaque, then blended, then the HUD. Each sort reuses keys_, so
    // sorting and drawing must alternate.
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
    // The orthographic box spans the viewport's window coordinates, so background vertices are
    // given in window pixels.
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
    // An index past the end yields an empty Shared. The last background therefore always restores
    // its technique and unbinds its texture.
    const auto sharedOf = [this](std::size_t i) {
        Shared shared;
        if (i < backgrounds_.size()) {
            shared.parts = PartsOf(backgrounds_[i].effect.Get());
            shared.texture = backgrounds_[i].texture.Get();
        }
        return shared;
    };
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
        // For example, two backgrounds sharing a texture and pass: the first binds and applies but
        // does not unbind or restore, and the second skips binding and applying but does both at
        // the end.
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

    // DrawScreenGeometry left the last background's texture matrix set; identity is put back.
    renderer_->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(savedView);
}

// Neighbours that draw with the same effect and texture share its capture,
// application and restoring. A sprite is drawn the way that fits where it
// lies, and only where it can show: around a later sprite that covers it,
// and where its picture is not fully transparent (DrawingShortcuts.h says
// when each holds).
void RenderQueue::DrawItems(const std::vector<RenderItem>& items)
{
    // Less than this many pixels saved is not worth the extra draws.
    constexpr long long kWorthSplitting = 64 * 64;
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    // Past the last key there is no neighbour. A particle never shares, because Prepare gives it
    // its own factors.
    const auto sameStates = [&](std::size_t a, std::size_t b) {
        if (b >= keys_.size())
            return false;
        const RenderItem& first = items[keys_[a].index];
        const RenderItem& second = items[keys_[b].index];
        // A particle's effect takes the item's own factors.
        return !first.particle && !second.particle && first.texture.Get() == second.texture.Get() &&
               drawingEffects_[a] == drawingEffects_[b];
    };
    const ViewportRect viewport = renderer_->GetViewport();
    // Projection times view; each sprite's world matrix is multiplied on the right to reach clip
    // space.
    const Math::Matrix4x4 toClip = renderer_->GetProjectionMatrix() * savedView;
    const auto pixelsOf = [&](const RenderItem& item) {
        return item.spriteQuad && !item.screenSpace ? PixelsOfQuad(toClip * item.worldMatrix, viewport)
                                                    : UnknownQuadPixels(WholeViewport(viewport));
    };
    // This first pass fixes each key's effect and registers its coverage before anything draws, so
    // LargestHiding can look at later sprites. drawingEffects_ is indexed by key position, not by
    // item index.
    drawingEffects_.clear();
    StencilBufferState stencil;
    renderer_->GetStencilBufferState(stencil);
    FillingState filling;
    renderer_->GetFillingState(filling);
    Covers covers({.stencilTest = stencil.Enabled, .fill = filling.Mode});
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        Effect* effect = GetDrawingEffect(item);
        QuadPixels pixels = UnknownQuadPixels(WholeViewport(viewport));
        // Only non-particle sprite quads already drawing with one of the sprite drawings get a
        // drawing chosen by their on-screen pixels.
        if (item.spriteQuad && !item.particle && IsSpriteDrawing(effect)) {
            pixels = pixelsOf(item);
            effect = GetSpriteDrawing(SpriteDrawingAt(item, pixels));
        }
        covers.Add(i, pixels, PartsOf(effect).pass);
        drawingEffects_.push_back(effect);
    }
    ScissorState saved;
    renderer_->GetScissorState(saved);
    // The viewport, narrowed to the current scissor rectangle when one is enabled.
    PixelRect open = WholeViewport(viewport);
    if (saved.Enabled)
        open = open.Within({saved.X, saved.Y, saved.X + saved.Width, saved.Y + saved.Height});

    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        // Screen-space items draw with an identity view; the saved view is put back after the
        // item.
        if (item.screenSpace)
            renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
        const bool withPrevious = i > 0 && sameStates(i - 1, i);
        const bool withNext = sameStates(i, i + 1);
        PixelRect area;
        PixelRects parts;
        if (item.spriteQuad && !item.particle) {
            const QuadPixels pixels = pixelsOf(item);
            // Example: a 40 × 40 hidden hole is 1600 pixels, below 64 × 64 = 4096, so the sprite
            // stays one rectangle.
            area = pixels.outer.Within(open);
            const PixelRect hole = covers.LargestHiding(i, pixels, PartsOf(drawingEffects_[i]).pass, area);
            if (hole.Within(area).GetArea() >= kWorthSplitting)
                parts = AreaAround(area, hole);
            else
                parts.Add(area);
            const std::optional<PixelRects> shown =
                item.screenSpace ? std::nullopt
                                 : ShownArea(item, GetDrawingEffect(item), toClip * item.worldMatrix, viewport, area);
            // Overlap may give no result, and then the split parts are kept as they are.
            if (shown)
                parts = Overlap(parts, *shown).value_or(parts);
        }
        // Non-sprite items have an empty area and no parts (0 − 0 < 4096), so they always draw
        // once, unclipped. A sprite is split only when at least 4096 pixels are saved.
        if (area.GetArea() - parts.GetArea() < kWorthSplitting) {
            DrawItem(item, drawingEffects_[i], withPrevious, withNext);
        } else {
            // Wholly hidden: drawn into no pixel, so its states still come
            // and go in turn.
            const std::size_t count = std::max<std::size_t>(parts.GetCount(), 1);
            for (std::size_t part = 0; part < count; ++part) {
                const PixelRect rect = part < parts.GetCount() ? parts[part] : PixelRect{};
                ScissorState scissor;
                scissor.X = rect.x0;
                scissor.Y = rect.y0;
                scissor.Width = std::max(0, rect.x1 - rect.x0);
                scissor.Height = std::max(0, rect.y1 - rect.y0);
                scissor.Enabled = true;
                renderer_->SetScissorState(scissor);
                // Inner parts claim both neighbours, so states stay applied across parts. Only the
                // first part can capture and only the last can restore.
                DrawItem(item, drawingEffects_[i], part == 0 ? withPrevious : true,
                         part + 1 == count ? withNext : true);
            }
            // Puts back the scissor state saved before the loop.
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
    // Only a sprite still using the queue's own sprite effect is swapped. A sprite with a custom
    // effect keeps it.
    if (item.spriteQuad && item.effect.Get() == spriteEffect_.Get() && ShowsOpaquePicture(item))
        return GetSpriteDrawing({.blended = false});
    return item.effect.Get();
}

void RenderQueue::DrawItem(const RenderItem& item, Effect* effect, bool withPrevious, bool withNext)
{
    // The item's texture goes into slot 1 of its own effect and of any sprite drawing. Slot 0 of
    // the renderer is then bound from the drawing effect's slot 1.
    if ((item.spriteQuad || item.particle) && item.effect)
        item.effect->SetTexture(1, item.texture.Get());
    if (IsSpriteDrawing(effect))
        effect->SetTexture(1, item.texture.Get());
    const EffectParts parts = PartsOf(effect);
    renderer_->SetPrimitiveType(item.primitiveType);
    // When withPrevious is set, sameStates has shown the previous item had the same texture, so it
    // is still bound.
    if (!withPrevious)
        renderer_->SetTexture(0, effect ? effect->GetTexture(1) : nullptr);
    if (item.particle && effect) {
        // A sprite quad or a line or point primitive draws with an effect
        // that has no factors to take.
        if (auto* particleEffect = dynamic_cast<ParticleEffect*>(effect)) {
            particleEffect->SourceFactor = item.sourceFactor;
            particleEffect->DestinationFactor = item.destinationFactor;
        }
        // Prepare runs for every particle item that has an effect, after the factors are copied.
        effect->Prepare();
    }
    // An item without an effect (or with an empty one) is drawn with the
    // states the renderer has.
    const bool withStates = parts.technique && parts.pass;
    // Only the first item of a run captures and applies; the run's last item restores.
    if (withStates && !withPrevious) {
        parts.technique->CaptureDefaultStates();
        parts.pass->Apply();
    }
    if (item.mesh)
        DrawMesh(item);
    else
        DrawVertexArray(item);
    // The next item shares the states, so they and the bound texture are left as they are.
    if (withNext)
        return;
    if (withStates)
        parts.technique->RestoreDefaultStates();
    renderer_->SetTexture(0, nullptr);
}

void RenderQueue::DrawMesh(const RenderItem& item)
{
    const Engine::Mesh& mesh = *item.mesh;
    // A mesh with a vertex buffer object draws from buffers; otherwise it draws from client
    // arrays. Either way it binds and unbinds around the one range.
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
    // Clears the colour array as well, even though only the vertex array was set here.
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
    // Example: height 600 and tan 22.5° ≈ 0.4142 give a distance of about 724.3. At that distance
    // the 45° view is exactly 600 units tall at z = 0.
    const float distance = height / (2.0f * (halfAngle.sine / halfAngle.cosine));
    // With a far plane of 10000, z = 0 stays in view only while the distance is under 10000,
    // meaning heights below about 8284 pixels.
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
    // Sorting first is safe because nothing below touches keys_ before the loop.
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
        // Holding the effect and texture by smart pointer keeps them alive for the whole draw.
        const Core::SmartPointer<Effect> effect = object.GetEffect();
        const EffectParts parts = PartsOf(effect.Get());
        const Core::SmartPointer<ITexture> texture = object.GetTexture();
        object.PrepareDraw();
        if (texture)
            renderer_->SetTexture(0, texture.Get());
        // Unlike backgrounds, every screen object captures, applies and restores on its own;
        // neighbours share nothing.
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
    // The list is emptied after each pass, so screen objects must be added again before the next
    // one.
    screenObjects_.clear();
}

void RenderQueue::DrawScreenGeometry(const Engine::ScreenObject& object, PrimitiveType type)
{
    // Both matrix pointers are dereferenced without a check.
    renderer_->SetWorldMatrix(*object.GetWorldMatrix());
    renderer_->SetTextureMatrix(0, *object.GetTextureMatrix());
    // Arrays left by earlier draws are cleared so they cannot feed this draw; the same set is
    // cleared again afterwards.
    renderer_->SetColorArray(nullptr);
    renderer_->SetSecondaryColorArray(nullptr);
    renderer_->SetNormalArray(nullptr);
    renderer_->SetVertexArray(object.GetVertices());
    renderer_->SetIndexArray16(object.GetIndices());
    renderer_->SetTexCoordArray(0, object.GetTexCoords());
    renderer_->SetColor(object.GetColor());
    renderer_->SetPrimitiveType(type);
    // Passes the first and last index, so 6 indices give 0 to 5. An object with no indices draws
    // nothing.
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
