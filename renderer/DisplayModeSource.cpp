/*
 * Keeps the process's display mode source: an installed one owned here, else a static SDL source.
 */
#include "renderer/DisplayModeSource.h"

#include "renderer/SdlDisplayModeSource.h"

#include <utility>

namespace Renderer {

namespace {

std::unique_ptr<DisplayModeSource>& Installed()
{
    static std::unique_ptr<DisplayModeSource> source;
    return source;
}

} // namespace

DisplayModeSource& GetDisplayModeSource()
{
    static SdlDisplayModeSource sdl;
    DisplayModeSource* installed = Installed().get();
    // Checked on every call, so installing or clearing a source takes effect at the next call.
    return installed ? *installed : sdl;
}

std::unique_ptr<DisplayModeSource> SetDisplayModeSource(std::unique_ptr<DisplayModeSource> source)
{
    // Hands back the previous source, null when none was installed.
    return std::exchange(Installed(), std::move(source));
}

} // namespace Renderer
