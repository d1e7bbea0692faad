/*
 * Sets the renderer up to draw into one window rectangle, then clears or fills that rectangle.
 * Apply records the renderer's current viewport and scissor in members, and Restore writes them
 * back. DrawBackground does not draw directly. It queues a textured quad on the render queue
 * singleton, so the background appears only when that queue is processed later.
 */
#include "engine/Viewport.h"

#include "engine/FiniteValues.h"
#include "renderer/RenderQueue.h"
#include "renderer/TextRenderContext.h"
#include "renderer/TextureRegistry.h"

namespace Engine {

// Until the first Apply, the saved viewport is this rectangle with depth range 0 to 1. An early
// Restore therefore sets the renderer to this rectangle, and the scissor to its
// default-constructed value.
Viewport::Viewport(int x, int y, int width, int height, int tag)
    : x(x)
    , y(y)
    , width(width)
    , height(height)
    , tag_(tag)
    , savedViewport_{x, y, width, height, 0.0f, 1.0f}
{
}

void Viewport::SetClearColor(const Math::Color& color)
{
    // The colour is checked before it is stored, so Clear never passes a non-finite colour to the
    // renderer. A rejected colour leaves the previous one in place, which is opaque black by
    // default.
    if (IsFinite(color))
        clearColor_ = color;
}

void Viewport::SetBackground(const std::string& file)
{
    background_ = Renderer::TextureRegistry::GetTexture(file, false);
}

void Viewport::Apply(Renderer::IRenderer& renderer)
{
    // The state is saved before anything changes. Two Apply calls without a Restore between them
    // overwrite the saved state with this viewport's own, so Restore can then no longer bring back
    // the outer state.
    savedViewport_ = renderer.GetViewport();
    renderer.GetScissorState(savedScissor_);
    renderer.SetViewport({x, y, width, height, 0.0f, 1.0f});
    Renderer::ScissorState scissor;
    scissor.X = x;
    scissor.Y = y;
    scissor.Width = width;
    scissor.Height = height;
    scissor.Enabled = true;
    renderer.SetScissorState(scissor);
}

void Viewport::Restore(Renderer::IRenderer& renderer)
{
    renderer.SetViewport(savedViewport_);
    renderer.SetScissorState(savedScissor_);
}

void Viewport::Clear(Renderer::IRenderer& renderer)
{
    renderer.Clear(clearColor_, 1.0f, 0);
}

void Viewport::ClearColorBuffer(Renderer::IRenderer& renderer)
{
    renderer.ClearColorBuffer(clearColor_);
}

void Viewport::DrawBackground()
{
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    // With no background texture or no render queue instance, nothing is queued.
    if (!background_ || !queue)
        return;
    // Corners are in window pixels. For x=10, y=20, width=100, height=50, the quad spans 10 to 110
    // across and 20 to 70 up, at depth 0.
    const auto left = static_cast<float>(x);
    const auto bottom = static_cast<float>(y);
    const auto right = static_cast<float>(x + width);
    const auto top = static_cast<float>(y + height);
    Engine::TextRenderContext context;
    context.corners[0] = {left, bottom, 0.0f};
    context.corners[1] = {right, bottom, 0.0f};
    context.corners[2] = {right, top, 0.0f};
    context.corners[3] = {left, top, 0.0f};
    // Texture coordinate (0,0) goes to the bottom-left corner and (1,1) to the top-right,
    // following corners 0 to 3 counter-clockwise. The whole image is stretched over the rectangle.
    context.texCoords = {Math::Vector2D(0.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), Math::Vector2D(1.0f, 1.0f),
                         Math::Vector2D(0.0f, 1.0f)};
    context.color = {1.0f, 1.0f, 1.0f, 1.0f};
    context.texture = background_;
    queue->AddTextRenderContext(context);
}

} // namespace Engine
