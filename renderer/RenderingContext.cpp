/*
 * Owns an SDL OpenGL context for a window. The constructor creates it, MakeCurrent binds it
 * (optionally moving it to another window) and then loads extension entry points and fills the
 * extension list, and the destructor releases it if current before deleting it. Each fallible SDL
 * call is bracketed by BeginWin32Call and CheckWin32Call with this file's tag. Window-system
 * extension strings come from GLX or EGL functions looked up at run time through SDL, the choice
 * made by the active video driver.
 */
#include "renderer/RenderingContext.h"

#include "platform/CheckedCall.h"
#include "platform/Window.h"
#include "renderer/ExtensionEntryPoints.h"

#include <SDL.h>

#include <cstring>

namespace Renderer {

namespace {

// The tag passed with every checked SDL call in this file.
constexpr const char* kFileTag = "Internal_RenderingContext";

// Window-system constants, so that neither Xlib's nor EGL's headers (and
// their macros) come in for three queries.
constexpr int kGlxScreen = 0x800C;
constexpr int kEglExtensions = 0x3055;

template <typename Function>
Function Lookup(const char* name)
{
    // SDL gives null for a name it cannot resolve; callers test for it.
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

const char* GlxExtensions()
{
    using GetCurrent = void* (*)();
    using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
    using QueryExtensions = const char* (*)(void* display, int screen);
    const auto getDisplay = Lookup<GetCurrent>("glXGetCurrentDisplay");
    const auto getContext = Lookup<GetCurrent>("glXGetCurrentContext");
    const auto queryContext = Lookup<QueryContext>("glXQueryContext");
    const auto queryExtensions = Lookup<QueryExtensions>("glXQueryExtensionsString");
    // If any of the four functions is missing, there is no extension string.
    if (!getDisplay || !getContext || !queryContext || !queryExtensions)
        return nullptr;
    void* display = getDisplay();
    void* context = getContext();
    if (!display || !context)
        return nullptr;
    int screen = 0;
    // If the query writes nothing, screen stays 0.
    queryContext(display, context, kGlxScreen, &screen);
    return queryExtensions(display, screen);
}

const char* EglExtensions()
{
    using GetCurrentDisplay = void* (*)();
    using QueryString = const char* (*)(void* display, int name);
    const auto getDisplay = Lookup<GetCurrentDisplay>("eglGetCurrentDisplay");
    const auto queryString = Lookup<QueryString>("eglQueryString");
    if (!getDisplay || !queryString)
        return nullptr;
    void* display = getDisplay();
    // With no current EGL display there is no string.
    return display ? queryString(display, kEglExtensions) : nullptr;
}

} // namespace

RenderingContext::RenderingContext(PAL::Window* window)
    : window_(window)
{
    PAL::BeginWin32Call("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", __LINE__, kFileTag);
    // On failure context_ stays null. The destructor and MakeCurrent both test for that.
    context_ = SDL_GL_CreateContext(PAL::Window::HandleOf(window_));
    PAL::CheckWin32Call(!context_);
}

RenderingContext::~RenderingContext()
{
    // A context that was never created has nothing to release.
    if (!context_)
        return;
    // Another context may be current (a second renderer in tests); only this
    // one is released.
    if (IsCurrent()) {
        PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::RenderingContext::~RenderingContext", __LINE__,
                            kFileTag);
        PAL::CheckWin32Call(SDL_GL_MakeCurrent(PAL::Window::HandleOf(window_), nullptr) != 0);
    }
    SDL_GL_DeleteContext(context_);
}

bool RenderingContext::MakeCurrent(PAL::Window* other)
{
    if (other) {
        PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__, kFileTag);
        // Moving to another window first unbinds from the old one. If that fails, window_ is
        // unchanged and the call returns false.
        const bool failed = SDL_GL_MakeCurrent(PAL::Window::HandleOf(window_), nullptr) != 0;
        PAL::CheckWin32Call(failed);
        if (failed)
            return false;
        window_ = other;
    }
    PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__, kFileTag);
    // A null context counts as failure without calling SDL.
    const bool failed = !context_ || SDL_GL_MakeCurrent(PAL::Window::HandleOf(window_), context_) != 0;
    PAL::CheckWin32Call(failed);
    if (failed)
        return false;
    // Entry points and the extension list are reloaded after every successful bind, since they
    // belong to the current context.
    LoadExtensionEntryPoints();
    extensions_.Fill();
    return true;
}

void RenderingContext::SwapBuffers()
{
    // A window without a handle is skipped.
    if (SDL_Window* handle = PAL::Window::HandleOf(window_))
        SDL_GL_SwapWindow(handle);
}

bool RenderingContext::SetSwapInterval(int interval)
{
    // SDL returns 0 on success; the interval applies to the current context.
    return SDL_GL_SetSwapInterval(interval) == 0;
}

bool RenderingContext::IsCurrent() const
{
    return context_ && SDL_GL_GetCurrentContext() == context_;
}

void* RenderingContext::GetProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

const char* RenderingContext::GetWindowSystemExtensions()
{
    // Entry points of the other window system resolve too (to stubs), so the
    // driver decides which one to ask.
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no video driver initialised there is nothing to query.
    if (!driver)
        return nullptr;
    if (std::strcmp(driver, "x11") == 0)
        return GlxExtensions();
    if (std::strcmp(driver, "offscreen") == 0)
        return EglExtensions();
    // Drivers other than these two get no window-system extensions.
    return nullptr;
}

} // namespace Renderer
