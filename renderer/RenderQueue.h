#pragma once

#include "core/SmartPointer.h"
#include "renderer/Effect.h"
#include "renderer/Mesh.h"
#include "renderer/ParticleEffect.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderItem.h"
#include "renderer/ScreenObject.h"
#include "renderer/TextRenderContext.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Renderer {

class IRenderer;

// Collects what the scene graph submits for one viewport and draws it in an
// order chosen for correctness and fewer state changes: viewport backgrounds,
// opaque items grouped by effect and mesh, transparent items back to front
// along z, and in the frame's last viewport the head-up display with a camera
// of its own. A separate screen-object list is drawn by the GUI at its own
// time over the whole window. Every item is drawn through technique 0, pass 0
// of its effect, the technique's defaults captured before and restored after.
//
// Each scene graph holds one queue; the queue constructed last is the current
// one. The lists keep their capacity, so a warm queue allocates nothing.
// Main thread only.
class RenderQueue
{
public:
    // Makes the queue's effects and its unit quad, and makes it the
    // current queue.
    RenderQueue();
    // Leaves no current queue behind when it is the current one.
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The current queue (no reference), or null once it is gone.
    static RenderQueue* GetInstance();

    // The renderer everything is drawn with, not owned; set before drawing.
    void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
    // The camera of the coming render; only held.
    void SetCamera(Core::Object* camera) { camera_ = camera; }

    // Copies the item into the list it belongs to, or drops it (HUD items
    // outside the last viewport, items without a mesh that are neither
    // points nor lines). Sprite quads and particles get the queue's effect
    // (and quad) in the item itself first.
    void Add(RenderItem& item);
    // A viewport background: with a texture, the context gets the queue's
    // background effect and a copy is queued; without, nothing happens.
    void AddTextRenderContext(Engine::TextRenderContext& context);
    // Queued only when it answers HasEffect.
    void AddScreenObject(Engine::ScreenObject* object);
    // Draws the screen objects by depth over the whole window, then empties
    // the list; the renderer's matrices, viewport and scissor come back.
    void DrawScreenObjects();
    void ClearScreenObjects() { screenObjects_.clear(); }

    // Draws the viewport's lists (the HUD list in the last viewport only).
    void Flush();
    // Empties the viewport's lists, the HUD list only in the last viewport;
    // the screen objects stay.
    void Clear();

    const std::vector<RenderItem>& GetOpaqueItems() const { return opaque_; }
    const std::vector<RenderItem>& GetBlendedItems() const { return blended_; }
    const std::vector<RenderItem>& GetHudItems() const { return hud_; }
    const std::vector<Engine::TextRenderContext>& GetBackgrounds() const { return backgrounds_; }
    const std::vector<Core::SmartPointer<Engine::ScreenObject>>& GetScreenObjects() const { return screenObjects_; }
    Effect* GetLineEffect() const { return lineEffect_.Get(); }
    Effect* GetPointEffect() const { return pointEffect_.Get(); }
    Effect* GetSpriteEffect() const { return spriteEffect_.Get(); }
    Effect* GetBackgroundEffect() const { return backgroundEffect_.Get(); }
    ParticleEffect* GetParticleEffect() const { return particleEffect_.Get(); }
    // The quad every sprite item is drawn as: one unit wide around the
    // origin, one transparent range of two triangles.
    Engine::Mesh* GetUnitQuad() const { return unitQuad_.Get(); }

private:
    void DrawBackgrounds();
    // The items of the list in the order of keys_.
    void DrawItems(const std::vector<RenderItem>& items);
    // Draws with effect; withPrevious: the item before drew with the same
    // effect and texture and left its states applied; withNext: the item
    // after will.
    void DrawItem(const RenderItem& item, Effect* effect, bool withPrevious, bool withNext);
    void DrawMesh(const RenderItem& item);
    void DrawVertexArray(const RenderItem& item);
    void DrawHud();
    // The arrays of a screen object, drawn as type.
    void DrawScreenGeometry(const Engine::ScreenObject& object, PrimitiveType type);
    // The effect an item draws with wherever it lies: the line or point
    // effect by its type, a sprite's drawing without blending when its
    // picture is opaque, else its own.
    Effect* GetDrawingEffect(const RenderItem& item) const;
    Effect* GetSpriteDrawing(const SpriteDrawing& drawing) const;
    bool IsSpriteDrawing(const Effect* effect) const;

    // What the lists are sorted by; the index into the list breaks ties, so
    // equal items keep their order without the buffer a stable sort
    // allocates.
    struct SortKey
    {
        float depth;
        std::uint64_t effect;
        std::uint64_t mesh;
        std::uint32_t range;
        std::uint32_t index;

        bool operator<(const SortKey& other) const;
    };

    void SortOpaque();
    // Writes every item's depth, then sorts by it.
    void SortByDepth(std::vector<RenderItem>& items);
    void SortScreenObjects();

    IRenderer* renderer_ = nullptr;
    Core::SmartPointer<Core::Object> camera_;
    std::vector<RenderItem> opaque_;
    std::vector<RenderItem> hud_;
    std::vector<RenderItem> blended_;
    std::vector<Core::SmartPointer<Engine::ScreenObject>> screenObjects_;
    std::vector<Engine::TextRenderContext> backgrounds_;
    Core::SmartPointer<Effect> lineEffect_;
    Core::SmartPointer<Effect> pointEffect_;
    Core::SmartPointer<Effect> spriteEffect_;
    // The sprite effect's ways of drawing (SpriteDrawing), the plain one
    // being the sprite effect itself.
    std::array<Core::SmartPointer<Effect>, 8> spriteDrawings_;
    Core::SmartPointer<Effect> backgroundEffect_;
    Core::SmartPointer<ParticleEffect> particleEffect_;
    Core::SmartPointer<Engine::Mesh> unitQuad_;
    // The sorted keys of the list being drawn.
    std::vector<SortKey> keys_;
    // The effect each key's item draws with where it lies.
    std::vector<Effect*> drawingEffects_;
};

} // namespace Renderer
