/*
 * The scene graph makes itself the current scene and the viewport pass source when constructed,
 * copied and on each UpdateScene, and unregisters in its destructor only where it is still the
 * registered one. Render sets the queue's camera, applies the viewport and the camera, records the
 * frustum that nodes cull against, submits the tree, clears the viewport and queues its
 * background, flushes, then restores the camera and the viewport in reverse order.
 */
#include "engine/SceneGraph.h"

#include "renderer/PredefinedEffects.h"

namespace Engine {

namespace {

SceneGraph* currentSceneGraph = nullptr;

} // namespace

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : renderer_(renderer)
{
    renderQueue_.SetRenderer(renderer_);
    MakeCurrent();
}

SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other)
    , Renderer::ViewportPassSource(other)
    , viewportCount(other.viewportCount)
    , currentViewportIndex(other.currentViewportIndex)
    , renderer_(other.renderer_)
    , effect_(Renderer::CreateBlendedEffect())
{
    renderQueue_.SetRenderer(renderer_);
    Traverse(this);
    MakeCurrent();
}

SceneGraph::~SceneGraph()
{
    if (currentSceneGraph == this)
        currentSceneGraph = nullptr;
    if (Renderer::GetViewportPassSource() == this)
        Renderer::SetViewportPassSource(nullptr);
}

void SceneGraph::Update(float dt)
{
    BeginUpdate(dt);
    // The root has no parent to merge into, so its box is brought into the world frame by its own
    // world matrix before the children update.
    boundingVolume_.Transform(worldMatrix_);
    UpdateChildren(dt);
}

void SceneGraph::Draw()
{
    QueueBoundingBox(effect_.Get());
}

void SceneGraph::FlushRenderQueue()
{
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    queue->Flush();
    // Clearing after the flush keeps this viewport's items from being drawn again in the next
    // viewport.
    queue->Clear();
}

void SceneGraph::UpdateScene(float dt)
{
    MakeCurrent();
    Update(dt);
}

void SceneGraph::Render(Core::SmartPointer<Camera> camera, Core::SmartPointer<Viewport> viewport)
{
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance())
        queue->SetCamera(camera.Get());
    viewport->Apply(*renderer_);
    camera->Apply(*renderer_, viewport->width, viewport->height);
    frustum_ = camera->GetFrustum();
    Submit(frustum_);
    // Nothing is drawn before the flush, so queuing before clearing is safe.
    viewport->Clear(*renderer_);
    viewport->DrawBackground();
    FlushRenderQueue();
    camera->Restore(*renderer_);
    viewport->Restore(*renderer_);
}

void SceneGraph::ClearScreen(const Math::Color& color)
{
    const Renderer::RendererSettings& settings = renderer_->GetSettings();
    // A temporary viewport spanning the renderer's full size; it is restored afterwards, so the
    // viewport and scissor in effect before the call survive.
    Viewport window(0, 0, settings.width, settings.height, 0);
    window.Apply(*renderer_);
    window.SetClearColor(color);
    window.ClearColorBuffer(*renderer_);
    window.Restore(*renderer_);
}

SceneGraph* SceneGraph::GetCurrent()
{
    return currentSceneGraph;
}

void SceneGraph::MakeCurrent()
{
    currentSceneGraph = this;
    Renderer::SetViewportPassSource(this);
}

} // namespace Engine
