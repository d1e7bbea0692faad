#include "platform/SdlUser.h"

#include <SDL.h>

#include <cassert>
#include <cstdlib>

namespace PAL {

namespace {

int userCount = 0;

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

bool HasDisplaySetting()
{
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool Start()
{
    // A closed window must reach the close hook instead of ending the event
    // loop, and a full-screen window must not minimise when it loses focus.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // With no display at all, windows and GL contexts still work off screen.
    if (!HasDisplaySetting())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return SDL_InitSubSystem(kSubsystems) == 0;
}

} // namespace

SdlUser::SdlUser() : started_(Acquire())
{
}

SdlUser::~SdlUser()
{
    if (started_)
        Release();
}

bool SdlUser::Acquire()
{
    if (userCount == 0 && !Start())
        return false;
    ++userCount;
    return true;
}

void SdlUser::Release()
{
    assert(userCount > 0);
    if (--userCount == 0) {
        SDL_QuitSubSystem(kSubsystems);
        // Clears SDL's remaining state too, unless another part of SDL is
        // still in use.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
}

bool SdlUser::IsRunning()
{
    return userCount > 0;
}

} // namespace PAL
