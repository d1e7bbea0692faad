#pragma once

#include "core/Object.h"
#include "renderer/OpenGLExtensions.h"

namespace PAL {
class Window;
}

namespace Renderer {

// The OpenGL context of a window, owned by the renderer. Creation and
// make-current are checked calls: a failure reports and ends the process.
// Main thread only.
class RenderingContext : public Core::Object
{
public:
    // Creates the context on the window (which keeps its pixel format).
    explicit RenderingContext(PAL::Window* window);
    // Releases the context (if current) and deletes it.
    ~RenderingContext() override;
    RenderingContext(const RenderingContext&) = delete;
    RenderingContext& operator=(const RenderingContext&) = delete;

    // Makes the context current, moving it first to other when one is given.
    // On success loads the extension entry points and refills the extension
    // lists. False on failure.
    bool MakeCurrent(PAL::Window* other = nullptr);

    void SwapBuffers();
    // 1 waits for the vertical retrace at each swap, 0 does not. False when
    // the driver refuses (many do, Xvfb among them).
    bool SetSwapInterval(int interval);

    const OpenGLExtensions& GetExtensions() const { return extensions_; }
    PAL::Window* GetWindow() const { return window_; }
    // Whether this is the current context of the calling thread.
    bool IsCurrent() const;

    // An OpenGL entry point of the current context's driver, or null.
    static void* GetProcAddress(const char* name);
    // The window system's extension string for the current context (GLX
    // under X11, EGL off screen); null when there is none.
    static const char* GetWindowSystemExtensions();

private:
    PAL::Window* window_;
    void* context_ = nullptr;
    OpenGLExtensions extensions_;
};

} // namespace Renderer
