/*
 * Answers display-mode queries for display 0 through SDL and moves a window into and out of full
 * screen. Each query holds a PAL::SdlUser for its own length and gives an empty list, nothing or
 * false when SDL's video is not started. FromSdl turns SDL's mode into a DisplayMode, taking the
 * bit depth from the packed pixel format. TestMode and EnterFullScreen both go through
 * ClosestMode, so a request is matched to SDL's nearest mode and is not used as given.
 */
#include "renderer/SdlDisplayModeSource.h"

#include "platform/SdlUser.h"
#include "platform/Window.h"

#include <SDL.h>

namespace Renderer {

namespace {

constexpr int kDisplay = 0;

DisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, static_cast<std::int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

// SDL's mode nearest to mode (any pixel format), or nothing.
std::optional<SDL_DisplayMode> ClosestMode(const DisplayMode& mode)
{
    // The fields are, in order, format, w, h, refresh_rate and driverdata.
    const SDL_DisplayMode wanted{0, mode.width, mode.height, mode.refreshRate, nullptr};
    SDL_DisplayMode closest{};
    // SDL gives no mode when none is large enough, for example when the request is wider than
    // every listed mode.
    if (!SDL_GetClosestDisplayMode(kDisplay, &wanted, &closest))
        return std::nullopt;
    return closest;
}

} // namespace

std::vector<DisplayMode> SdlDisplayModeSource::ListModes()
{
    std::vector<DisplayMode> modes;
    PAL::SdlUser sdl;
    if (!sdl.IsStarted())
        return modes;
    // A negative count (SDL's error) runs the loop zero times, which leaves the list empty.
    const int count = SDL_GetNumDisplayModes(kDisplay);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        // A mode SDL fails to report is skipped without ending the list, so a list index need not
        // equal SDL's index.
        if (SDL_GetDisplayMode(kDisplay, i, &mode) == 0)
            modes.push_back(FromSdl(mode));
    }
    return modes;
}

std::optional<DisplayMode> SdlDisplayModeSource::GetDesktopMode()
{
    PAL::SdlUser sdl;
    SDL_DisplayMode mode{};
    if (!sdl.IsStarted() || SDL_GetDesktopDisplayMode(kDisplay, &mode) != 0)
        return std::nullopt;
    return FromSdl(mode);
}

bool SdlDisplayModeSource::TestMode(const DisplayMode& mode)
{
    PAL::SdlUser sdl;
    if (!sdl.IsStarted())
        return false;
    const std::optional<SDL_DisplayMode> closest = ClosestMode(mode);
    // Only the size is compared, so a request for 1024 x 768 at 75 Hz passes when SDL's closest
    // mode is 1024 x 768 at 60 Hz.
    return closest && closest->w == mode.width && closest->h == mode.height;
}

bool SdlDisplayModeSource::EnterFullScreen(PAL::Window* window, const DisplayMode& mode)
{
    SDL_Window* handle = PAL::Window::HandleOf(window);
    if (!handle)
        return false;
    const std::optional<SDL_DisplayMode> closest = ClosestMode(mode);
    // The mode is set before the switch so the switch uses it; the short circuit leaves the window
    // windowed when setting the mode fails.
    return closest && SDL_SetWindowDisplayMode(handle, &*closest) == 0 &&
           SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlDisplayModeSource::LeaveFullScreen(PAL::Window* window)
{
    SDL_Window* handle = PAL::Window::HandleOf(window);
    // A window without a handle gives false before SDL is called.
    return handle && SDL_SetWindowFullscreen(handle, 0) == 0;
}

} // namespace Renderer
