#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "platform/GLLibraryUser.h"
#include "platform/SdlUser.h"
#include "renderer/DisplayModes.h"
#include "renderer/PixelFormatRequest.h"

#include <string>
#include <vector>

namespace PAL {
class Window;
}

namespace Renderer {

// What the display and the OpenGL driver offer, probed once on a temporary
// window before the program's window exists; chooses pixel formats and
// switches the display to full screen and back. One per process, reached
// through the pointer CreateInstance sets. Main thread only.
class Adapter : public Core::Object
{
public:
    // Lists the display modes, reads the desktop's mode and probes the
    // driver on a DummyRenderContext. Does not become the process's adapter.
    Adapter();
    ~Adapter() override;
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    // A new adapter, which becomes the process's; the process's pointer
    // holds no reference.
    static Core::SmartPointer<Adapter> CreateInstance();
    // The process's adapter (null when none exists).
    static Core::SmartPointer<Adapter> GetInstance();

    // The window that goes full screen; the renderer hands it over before
    // the first switch.
    void SetWindow(PAL::Window* window) { window_ = window; }

    void SetRequestedDisplayMode(const DisplayMode& mode) { requested_ = mode; }
    const DisplayMode& GetRequestedDisplayMode() const { return requested_; }
    // Whether the display takes the best mode for the requested one. A best
    // mode of no size (an empty table, or the single 0 x 0 mode SDL lists off
    // screen) never passes.
    bool TestRequestedDisplayMode();
    // On: switches to the requested mode unless already full screen. Off:
    // back to the desktop, only when full screen. A refused switch leaves the
    // state as it was.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen_; }
    // Tests the best mode for mode and switches the window to it; false when
    // the mode has no size, the test fails or the switch is refused.
    bool ChangeToFullScreen(const DisplayMode& mode);

    // The number of the offered format that has what the request asks for;
    // when none does, a format built from the request (what it leaves open
    // taken from the first format) is added and its number returned.
    int ChoosePixelFormat(const PixelFormatRequest& request);
    // The format with that number, or null.
    const PixelFormatRequest* GetPixelFormat(int index) const;

    const DisplayModes& GetDisplayModes() const { return displayModes_; }
    const DisplayMode& GetDesktopDisplayMode() const { return desktop_; }
    const std::vector<PixelFormatRequest>& GetPixelFormats() const { return pixelFormats_; }
    // "GL_ARB_multisample" offered.
    bool IsMultisampleAvailable() const { return multisample_; }
    // The distinct sample counts of the offered formats, ascending.
    const std::vector<int>& GetSampleCounts() const { return sampleCounts_; }
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions_; }

private:
    // Keeps SDL's video started for the queries and the probe.
    PAL::SdlUser sdl_;
    // Keeps the driver the probe loads for the program's window.
    PAL::GLLibraryUser glLibrary_;
    bool fullScreen_ = false;
    bool multisample_ = false;
    DisplayModes displayModes_;
    DisplayMode requested_;
    DisplayMode desktop_;
    std::vector<PixelFormatRequest> pixelFormats_;
    std::vector<int> sampleCounts_;
    std::vector<std::string> wglExtensions_;
    PAL::Window* window_ = nullptr;
};

} // namespace Renderer
