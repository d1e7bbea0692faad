/*
 * Probes the display and the GL driver once, then serves as the process's list of pixel formats
 * and its full-screen switch. The constructor makes a temporary context, collects the
 * window-system and GL extension names, and stores the probe's format as number 1. Later requests
 * either match a stored format or are appended with the next number. Full-screen changes ask the
 * DisplayModeSource to test and enter the best listed mode for the one requested.
 */
#include "renderer/Adapter.h"

#include "renderer/DisplayModeSource.h"
#include "renderer/DummyRenderContext.h"
#include "renderer/ExtensionList.h"
#include "renderer/RenderingContext.h"

#include <GL/gl.h>

#include <algorithm>

namespace Renderer {

namespace {

// Holds no reference; the destructor clears it only when it points at that adapter.
Adapter* instance = nullptr;

// What the adapter requests before it is told otherwise.
constexpr DisplayMode kDefaultMode{100, 100, 16, 60};

bool HasSize(const DisplayMode& mode)
{
    return mode.width > 0 && mode.height > 0;
}

} // namespace

Adapter::Adapter()
    : requested_(kDefaultMode)
    , desktop_(DisplayModes::GetCurrentDisplayMode())
{
    // The dummy lives to the end of the constructor, so the extension queries and the format read
    // below run while it exists.
    DummyRenderContext dummy;
    SplitExtensionString(RenderingContext::GetWindowSystemExtensions(), wglExtensions_);
    std::vector<std::string> glExtensions;
    SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), glExtensions);
    multisample_ = HasExtension(glExtensions, "GL_ARB_multisample");
    PixelFormatRequest format = dummy.ReadPixelFormat();
    // Formats are numbered from 1, so GetPixelFormat finds number n at element n - 1.
    format.index = 1;
    pixelFormats_.push_back(format);
    // Only the probed format's sample count is recorded, and only when GL_ARB_multisample is
    // offered.
    if (multisample_)
        sampleCounts_.push_back(format.samples);
}

Adapter::~Adapter()
{
    if (instance == this)
        instance = nullptr;
}

Core::SmartPointer<Adapter> Adapter::CreateInstance()
{
    Core::SmartPointer<Adapter> adapter(new Adapter());
    instance = adapter.Get();
    return adapter;
}

Core::SmartPointer<Adapter> Adapter::GetInstance()
{
    return instance;
}

bool Adapter::TestRequestedDisplayMode()
{
    const DisplayMode best = displayModes_.GetBestMode(requested_);
    return HasSize(best) && GetDisplayModeSource().TestMode(best);
}

void Adapter::SetFullScreen(bool on)
{
    if (on) {
        // fullScreen_ changes only when the switch succeeds.
        if (!fullScreen_ && ChangeToFullScreen(requested_))
            fullScreen_ = true;
    } else if (fullScreen_ && GetDisplayModeSource().LeaveFullScreen(window_)) {
        fullScreen_ = false;
    }
}

bool Adapter::ChangeToFullScreen(const DisplayMode& mode)
{
    const DisplayMode best = displayModes_.GetBestMode(mode);
    if (!HasSize(best))
        return false;
    DisplayModeSource& source = GetDisplayModeSource();
    return source.TestMode(best) && source.EnterFullScreen(window_, best);
}

// Example: with formats 1 and 2 stored, a request that matches neither becomes format 3, with its
// open fields taken from format 1.
int Adapter::ChoosePixelFormat(const PixelFormatRequest& request)
{
    const auto match = std::find_if(pixelFormats_.begin(), pixelFormats_.end(),
                                    [&](const PixelFormatRequest& format) { return MatchesRequest(format, request); });
    if (match != pixelFormats_.end())
        return match->index;
    // With an empty list the request is stored as it stands.
    PixelFormatRequest added = pixelFormats_.empty() ? request : FillOpenFields(request, pixelFormats_.front());
    added.index = static_cast<std::int32_t>(pixelFormats_.size()) + 1;
    pixelFormats_.push_back(added);
    return added.index;
}

const PixelFormatRequest* Adapter::GetPixelFormat(int index) const
{
    // 0, negative numbers and numbers past the end of the list give null.
    if (index < 1 || index > static_cast<int>(pixelFormats_.size()))
        return nullptr;
    return &pixelFormats_[static_cast<std::size_t>(index) - 1];
}

} // namespace Renderer
