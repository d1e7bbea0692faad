// The queue's life and the routing of what is submitted to it.
#include "renderer/RenderQueue.h"

#include "renderer/PredefinedEffects.h"
#include "renderer/ViewportPassSource.h"

#include <algorithm>

namespace Renderer {

namespace {

RenderQueue* current = nullptr;

// Bits of a sprite drawing's place in the queue's table.
constexpr std::size_t kOpaqueDrawing = 4;
// Bits of a table index: the constructor turns them into a SpriteDrawing and GetSpriteDrawing
// turns one back, so both must use these three constants. For example, opaque, replacing and
// nearest-texel gives 4 | 2 | 1 = 7, and blended with neither gives 0.
constexpr std::size_t kReplacingDrawing = 2;
constexpr std::size_t kNearestTexelDrawing = 1;

// One unit wide around the origin in the x-y plane, facing +z, as two
// triangles of their own; the whole texture across it.
Core::SmartPointer<Engine::Mesh> MakeUnitQuad()
{
    Core::SmartPointer<Engine::Mesh> quad(new Engine::Mesh());
    quad->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
                      {0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}};
    quad->indices = {0, 1, 2, 3, 4, 5};
    quad->texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    // The quad's only range. Add sends every non-HUD sprite quad to the blended list whatever this
    // range says.
    quad->AddRange({0, 5, -1, true});
    return quad;
}

} // namespace

RenderQueue::RenderQueue()
    : lineEffect_(CreateLineEffect())
    , pointEffect_(CreatePointEffect())
    , spriteEffect_(CreateSpriteEffect())
    , backgroundEffect_(CreateOpaqueTexturedEffect())
    , particleEffect_(CreateParticleEffect())
    , unitQuad_(MakeUnitQuad())
{
    // For example, i = 6 gives blended false, replace true and nearestTexel false. Slot 0
    // (blended, no replace, linear) reuses the sprite effect itself rather than a new one.
    for (std::size_t i = 0; i < spriteDrawings_.size(); ++i) {
        const SpriteDrawing drawing{(i & kOpaqueDrawing) == 0, (i & kReplacingDrawing) != 0,
                                    (i & kNearestTexelDrawing) != 0};
        spriteDrawings_[i] = i == 0 ? spriteEffect_ : CreateSpriteDrawingEffect(drawing);
    }
    // Whichever queue was built last wins. An earlier queue stays alive but GetInstance no longer
    // returns it.
    current = this;
}

Effect* RenderQueue::GetSpriteDrawing(const SpriteDrawing& drawing) const
{
    return spriteDrawings_[(drawing.blended ? 0 : kOpaqueDrawing) | (drawing.replace ? kReplacingDrawing : 0) |
                           (drawing.nearestTexel ? kNearestTexelDrawing : 0)]
        .Get();
}

bool RenderQueue::IsSpriteDrawing(const Effect* effect) const
{
    // A null effect is never a sprite drawing. The check compares pointers across all eight slots.
    return effect && std::any_of(spriteDrawings_.begin(), spriteDrawings_.end(), [effect](const auto& drawing) {
               return drawing.Get() == effect;
           });
}

RenderQueue::~RenderQueue()
{
    // If an older queue dies after a newer one became current, the newer one stays current.
    if (current == this)
        current = nullptr;
}

RenderQueue* RenderQueue::GetInstance()
{
    return current;
}

void RenderQueue::Add(RenderItem& item)
{
    const bool lastViewport = IsLastViewportPass();
    if (item.spriteQuad) {
        // Writes into the caller's item, not only into the copy that is queued.
        item.effect = spriteEffect_;
        item.mesh = unitQuad_;
        // Non-HUD sprite quads are always blended, even with an opaque picture. HUD sprite quads
        // are dropped outside the last viewport.
        if (!item.hud)
            blended_.push_back(item);
        else if (lastViewport)
            hud_.push_back(item);
        return;
    }
    if (item.hud) {
        if (!lastViewport)
            return;
        if (item.particle)
            item.effect = particleEffect_.Get();
        hud_.push_back(item);
        return;
    }
    if (item.mesh) {
        // Taken before the particle effect replaces the item's own.
        const bool transparentEffect = item.effect && item.effect->Transparent;
        if (item.particle)
            item.effect = particleEffect_.Get();
        // A range index that names no range (the item's default is -1)
        // draws nothing and counts as opaque.
        const Engine::MeshRange* range = item.mesh->GetRange(item.meshRangeIndex);
        const bool transparentRange = range && range->transparent;
        if (transparentRange || transparentEffect)
            blended_.push_back(item);
        else
            opaque_.push_back(item);
        return;
    }
    // With no mesh, only points and lines are kept. Any other primitive is dropped without notice.
    if (item.primitiveType == PrimitiveType::Points || item.primitiveType == PrimitiveType::Lines)
        blended_.push_back(item);
}

void RenderQueue::AddTextRenderContext(Engine::TextRenderContext& context)
{
    if (!context.texture)
        return;
    // Overwrites the caller's context, as Add does with items.
    context.effect = backgroundEffect_;
    backgrounds_.push_back(context);
}

void RenderQueue::AddScreenObject(Engine::ScreenObject* object)
{
    if (object && object->HasEffect())
        screenObjects_.emplace_back(object);
}

void RenderQueue::Clear()
{
    opaque_.clear();
    blended_.clear();
    backgrounds_.clear();
    // HUD items are only queued and drawn in the last viewport pass, so only that pass empties
    // them.
    if (IsLastViewportPass())
        hud_.clear();
}

} // namespace Renderer
