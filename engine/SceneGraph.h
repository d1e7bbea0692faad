#pragma once

#include "core/SmartPointer.h"
#include "engine/Camera.h"
#include "engine/Group.h"
#include "engine/Viewport.h"
#include "math/Color.h"
#include "math/Frustum.h"
#include "renderer/Effect.h"
#include "renderer/IRenderer.h"
#include "renderer/RenderQueue.h"
#include "renderer/ViewportPassSource.h"

#include <cstdint>

namespace Engine {

// The root of the node tree: a group that owns the render queue and renders
// the whole tree for one camera in one viewport at a time. The scene graph
// made, copied or updated last is the current one: nodes cull against its
// frustum, and the render queue learns from it which viewport of the frame
// is the last. Streams as an empty "Engine::Group". Main thread only.
class SceneGraph : public Group, public Renderer::ViewportPassSource
{
public:
    // Its render queue becomes the current one and draws with renderer.
    explicit SceneGraph(Renderer::IRenderer* renderer);
    // Clones the tree; a new queue (the current one) and a blended effect
    // for the box.
    SceneGraph(const SceneGraph& other);
    // The queue goes first, then the effect, then the tree.
    ~SceneGraph() override;

    Core::Object* Clone() const override { return new SceneGraph(*this); }
    void Write(Core::File&) override {}
    void Read(Core::File&) override {}

    int GetNodeType() const override { return kSceneGraphType; }
    // Callback, controllers, own box, children; no parent, no merge.
    void Update(float dt) override;
    // The box, with the scene graph's effect.
    void Draw() override;

    // Draws what is queued, then empties the queue.
    virtual void FlushRenderQueue();
    // Becomes the current scene graph, then updates the tree.
    virtual void UpdateScene(float dt);

    // Viewport and camera applied, tree queued, viewport cleared and its
    // background queued, queue flushed, camera and viewport restored: the
    // renderer ends as it was.
    void Render(Core::SmartPointer<Camera> camera, Core::SmartPointer<Viewport> viewport);
    // Clears the colour buffer of the whole window; viewport and scissor end
    // as they were.
    void ClearScreen(const Math::Color& color);

    // The current scene graph (no reference), or null.
    static SceneGraph* GetCurrent();

    // The camera's frustum during Render.
    const Math::Frustum& GetFrustum() const { return frustum_; }
    Renderer::IRenderer* GetRenderer() const { return renderer_; }
    Renderer::Effect* GetEffect() const { return effect_.Get(); }
    Renderer::RenderQueue& GetRenderQueue() { return renderQueue_; }

    std::int32_t GetViewportCount() const override { return viewportCount; }
    std::int32_t GetCurrentViewportIndex() const override { return currentViewportIndex; }

    // Written by the framework: the number of viewports rendered this frame
    // before the first, and the index of each before its Render.
    std::int32_t viewportCount = 0;
    std::int32_t currentViewportIndex = 0;

private:
    void MakeCurrent();

    Math::Frustum frustum_;
    Renderer::IRenderer* renderer_;
    Core::SmartPointer<Renderer::Effect> effect_;
    Renderer::RenderQueue renderQueue_;
};

} // namespace Engine
