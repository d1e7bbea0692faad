#include "platform/MessagePump.h"

#include "platform/SdlInputSource.h"
#include "platform/SdlUser.h"
#include "platform/Window.h"

#include <SDL.h>

namespace PAL {

namespace {

Uint32 QuitEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

} // namespace

void PostQuit()
{
    // The queued request holds SDL (and with it the queue) until the pump
    // takes it, so a quit posted with no window open is not lost.
    if (!SdlUser::Acquire())
        return;
    SDL_Event event{};
    event.type = QuitEventType();
    if (SDL_PushEvent(&event) != 1)
        SdlUser::Release();
}

bool PumpMessages()
{
    if (!SdlUser::IsRunning())
        return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Input::SdlInputSource::NotePress(event);
        if (event.type == QuitEventType()) {
            SdlUser::Release();
            return false;
        }
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (Window* window = Window::FromWindowId(event.window.windowID))
                window->HandleCloseRequest();
        }
    }
    return true;
}

} // namespace PAL
