#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Color.h"
#include "renderer/IRenderer.h"
#include "renderer/ITexture.h"
#include "renderer/ScissorState.h"
#include "renderer/ViewportRect.h"

#include <cstdint>
#include <string>

namespace Engine {

// A rectangle of the window with a clear colour and an optional background
// image. Apply and Restore come in pairs around the drawing of the scene in
// it: the renderer's viewport and scissor are set to the rectangle and given
// back afterwards.
class Viewport : public Core::Object
{
public:
    // tag is stored only.
    Viewport(int x, int y, int width, int height, int tag);

    // A colour with a NaN or an infinity is ignored.
    void SetClearColor(const Math::Color& color);
    const Math::Color* GetClearColor() const { return &clearColor_; }
    // The image through the texture registry, without mipmaps.
    void SetBackground(const std::string& file);
    const Core::SmartPointer<Renderer::ITexture>& GetBackground() const { return background_; }

    // Saves the renderer's viewport and scissor, then sets both to the
    // rectangle with the scissor test on.
    void Apply(Renderer::IRenderer& renderer);
    void Restore(Renderer::IRenderer& renderer);
    // Colour to the clear colour, depth to 1, stencil to 0, inside the
    // scissor.
    void Clear(Renderer::IRenderer& renderer);
    void ClearColorBuffer(Renderer::IRenderer& renderer);
    // Queues the background over the whole rectangle, untinted.
    void DrawBackground();

    // The rectangle in window pixels, origin bottom left; the framework
    // reads and writes it directly.
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;

private:
    // Kept as given: nothing reads it.
    [[maybe_unused]] std::int32_t tag_;
    Math::Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Renderer::ViewportRect savedViewport_;
    Renderer::ScissorState savedScissor_;
    Core::SmartPointer<Renderer::ITexture> background_;
};

} // namespace Engine
