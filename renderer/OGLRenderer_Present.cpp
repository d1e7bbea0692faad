// The frame's end: queued surface copies over the frame, the buffer swap, and
// the switch between full screen and a window.
#include "renderer/OGLRenderer.h"

#include "platform/Window.h"
#include "renderer/Adapter.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

namespace Renderer {

namespace {

// Pixel-store values a surface copy changes and gives back.
constexpr std::array<GLenum, 4> kUnpackParameters = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH,
                                                      GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};

} // namespace

// Queued commands run in queue order inside one 2D pass, sharing its projection and depth-off
// state; the queue is cleared afterwards, so each command runs once.
void OGLRenderer::Present()
{
    if (!rasterCommands_.empty()) {
        const DepthBufferState saved = BeginRasterPass();
        for (const Core::SmartPointer<RasterCommand>& command : rasterCommands_)
            command->Execute(this);
        EndRasterPass(saved);
        rasterCommands_.clear();
    }
    // The swap happens on every call, whether or not any copy was queued.
    context_->SwapBuffers();
}

// Model-view is pushed before projection and EndRasterPass pops them in reverse, leaving
// model-view mode current. The projection maps units to pixels from the bottom left: a 640 by 480
// viewport spans x 0 to 640 and y 0 to 480.
DepthBufferState OGLRenderer::BeginRasterPass()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, viewport_.width, 0.0, viewport_.height);

    // Copies go over the frame, whatever depth it holds, and leave no depth.
    DepthBufferState saved;
    // Going through the getter and setter keeps states_ and OpenGL in step: during the pass the
    // depth state reads as off, and EndRasterPass records and sends the saved one again.
    GetDepthBufferState(saved);
    DepthBufferState off = saved;
    off.Enabled = false;
    off.WriteEnabled = false;
    SetDepthBufferState(off);
    return saved;
}

void OGLRenderer::EndRasterPass(const DepthBufferState& saved)
{
    SetDepthBufferState(saved);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void OGLRenderer::DrawSurfacePixels(const Surface& surface, const SurfaceCopy& copy)
{
    const std::optional<SurfaceCopy> clipped =
        ClipSurfaceCopy(copy, surface.GetWidth(), surface.GetHeight(), viewport_.width, viewport_.height);
    // With nothing left after clipping, no pixel-store or zoom value is touched.
    if (!clipped)
        return;
    // The unpack and zoom values are read first so the caller's values return after the draw.
    std::array<GLint, kUnpackParameters.size()> savedUnpack{};
    for (std::size_t i = 0; i < kUnpackParameters.size(); ++i)
        glGetIntegerv(kUnpackParameters[i], &savedUnpack[i]);
    GLfloat savedZoomX = 1.0f;
    GLfloat savedZoomY = 1.0f;
    glGetFloatv(GL_ZOOM_X, &savedZoomX);
    glGetFloatv(GL_ZOOM_Y, &savedZoomY);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is the whole surface width, so the skips pick a sub-rectangle: on a surface
    // 256 wide with srcX 10 and srcY 20, reading starts at pixel 20 * 256 + 10 = 5130.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface.GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, clipped->srcX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, clipped->srcY);
    // A zoom of -1 draws leftward or downward from the raster position, mirroring the copy.
    glPixelZoom(clipped->flipX ? -1.0f : 1.0f, clipped->flipY ? -1.0f : 1.0f);
    glRasterPos2i(clipped->dstX, clipped->dstY);
    glDrawPixels(clipped->width, clipped->height, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels().data());

    for (std::size_t i = 0; i < kUnpackParameters.size(); ++i)
        glPixelStorei(kUnpackParameters[i], savedUnpack[i]);
    glPixelZoom(savedZoomX, savedZoomY);
    glRasterPos2i(0, 0);
}

void OGLRenderer::ToggleFullScreen()
{
    const Core::SmartPointer<Adapter> adapter = Adapter::GetInstance();
    PAL::Window* window = settings_.window;
    // The display may refuse a switch whose mode passed its test: the state
    // is the adapter's after the attempt, and the window follows only a
    // switch that happened.
    if (settings_.fullScreen) {
        // Pending drawing finishes before the display mode changes.
        glFinish();
        adapter->SetFullScreen(false);
        if (!adapter->IsFullScreen()) {
            window->SetBorder(true);
            window->SetClientSize(settings_.width, settings_.height);
            window->SetPosition(savedWindowX_, savedWindowY_);
        }
    } else {
        adapter->SetRequestedDisplayMode(
            {settings_.width, settings_.height, settings_.colorBits, settings_.refreshRate});
        // A mode the display does not take leaves the window and the full-screen flag as they
        // were.
        if (!adapter->TestRequestedDisplayMode()) {
            SetVSync();
            return;
        }
        glFinish();
        // The position is taken before the window is hidden and moved, for the way back.
        window->GetPosition(&savedWindowX_, &savedWindowY_);
        window->SetVisible(false);
        adapter->SetFullScreen(true);
        if (adapter->IsFullScreen()) {
            window->SetBorder(false);
            window->SetPosition(0, 0);
            window->SetClientSize(settings_.width, settings_.height);
        }
    }
    settings_.fullScreen = adapter->IsFullScreen();
    window->SetVisible(true);
    window->SetTopMost(settings_.fullScreen);
    SetVSync();
}

} // namespace Renderer
