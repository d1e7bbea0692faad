/*
 * Builds a throwaway OpenGL context on a small window, makes it current and loads extension entry
 * points from it. The destructor deletes it and brings back the context that was current at
 * construction, if there was one. ReadPixelFormat reads the framebuffer's attribute sizes through
 * SDL while this context is current.
 */
#include "renderer/DummyRenderContext.h"

#include "platform/CheckedCall.h"
#include "renderer/ExtensionEntryPoints.h"

#include <SDL.h>

namespace Renderer {

namespace {

constexpr const char* kFileTag = "Internal_DummyRenderContext";
constexpr int kSide = 100;

// Reads one SDL GL attribute and gives 0 when the query fails, so an attribute SDL cannot report
// counts as absent.
int GetAttribute(SDL_GLattr attribute)
{
    int value = 0;
    if (SDL_GL_GetAttribute(attribute, &value) != 0)
        return 0;
    return value;
}

} // namespace

DummyRenderContext::DummyRenderContext()
    : window_(kSide, kSide)
    , previousWindow_(SDL_GL_GetCurrentWindow())
    , previousContext_(SDL_GL_GetCurrentContext())
{
    PAL::BeginWin32Call("SDL_GL_CreateContext", "Renderer::DummyRenderContext::DummyRenderContext", __LINE__,
                        kFileTag);
    context_ = SDL_GL_CreateContext(window_.GetHandle());
    PAL::CheckWin32Call(!context_);
    // A failed creation leaves context_ null, which the destructor takes as nothing to undo.
    if (!context_)
        return;
    PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::DummyRenderContext::DummyRenderContext", __LINE__,
                        kFileTag);
    PAL::CheckWin32Call(SDL_GL_MakeCurrent(window_.GetHandle(), context_) != 0);
    // The entry points come from whichever context is current when they are fetched, so they are
    // loaded again after switching to this one.
    LoadExtensionEntryPoints();
}

DummyRenderContext::~DummyRenderContext()
{
    if (!context_)
        return;
    PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::DummyRenderContext::~DummyRenderContext", __LINE__,
                        kFileTag);
    PAL::CheckWin32Call(SDL_GL_MakeCurrent(window_.GetHandle(), nullptr) != 0);
    SDL_GL_DeleteContext(context_);
    // When another context was current before construction, that window and context are made
    // current again and the entry points are reloaded from it.
    if (previousContext_) {
        PAL::BeginWin32Call("SDL_GL_MakeCurrent", "Renderer::DummyRenderContext::~DummyRenderContext", __LINE__,
                            kFileTag);
        PAL::CheckWin32Call(SDL_GL_MakeCurrent(previousWindow_, previousContext_) != 0);
        LoadExtensionEntryPoints();
    }
}

PixelFormatRequest DummyRenderContext::ReadPixelFormat() const
{
    PixelFormatRequest format;
    format.redBits = GetAttribute(SDL_GL_RED_SIZE);
    format.greenBits = GetAttribute(SDL_GL_GREEN_SIZE);
    format.blueBits = GetAttribute(SDL_GL_BLUE_SIZE);
    format.alphaBits = GetAttribute(SDL_GL_ALPHA_SIZE);
    // Alpha is left out of the sum: red, green, blue and alpha sizes of 8 each give colorBits 24.
    format.colorBits = format.redBits + format.greenBits + format.blueBits;
    format.depthBits = GetAttribute(SDL_GL_DEPTH_SIZE);
    format.stencilBits = GetAttribute(SDL_GL_STENCIL_SIZE);
    format.samples = GetAttribute(SDL_GL_MULTISAMPLESAMPLES);
    format.sampleBuffers = GetAttribute(SDL_GL_MULTISAMPLEBUFFERS) != 0;
    return format;
}

} // namespace Renderer
