#pragma once

#include "platform/Window.h"
#include "renderer/PixelFormatRequest.h"

namespace Renderer {

// A temporary hidden 100 x 100 window with a current OpenGL context, for
// asking the driver what it offers before the program's window exists. The
// context that was current before comes back when it goes. Checked calls
// throughout. Main thread only.
class DummyRenderContext
{
public:
    DummyRenderContext();
    ~DummyRenderContext();
    DummyRenderContext(const DummyRenderContext&) = delete;
    DummyRenderContext& operator=(const DummyRenderContext&) = delete;

    // The format the window's framebuffer got, read back from the context;
    // index 0 (the adapter numbers its formats).
    PixelFormatRequest ReadPixelFormat() const;

private:
    PAL::Window window_;
    void* context_ = nullptr;
    SDL_Window* previousWindow_ = nullptr;
    void* previousContext_ = nullptr;
};

} // namespace Renderer
