/*
 * Builds renderer settings from a requested size, taking refresh rate and colour bits from the
 * desktop's current display mode.
 */
#include "renderer/RendererSettings.h"

#include "renderer/DisplayModes.h"

namespace Renderer {

RendererSettings::RendererSettings(std::int32_t width, std::int32_t height)
    : width(width)
    , height(height)
{
    const DisplayMode desktop = DisplayModes::GetCurrentDisplayMode();
    refreshRate = desktop.refreshRate;
    colorBits = desktop.bitsPerPixel;
}

} // namespace Renderer
