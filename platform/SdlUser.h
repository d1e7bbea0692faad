#pragma once

namespace PAL {

// Keeps SDL's video and event subsystems started while anything uses them: a
// window, a queued quit request, a message box. The first user starts SDL and
// the last one shuts it down, so a program (or a test) that stops using the
// platform layer leaves nothing running. Main thread only.
class SdlUser
{
public:
    SdlUser();
    ~SdlUser();
    SdlUser(const SdlUser&) = delete;
    SdlUser& operator=(const SdlUser&) = delete;

    // False when SDL could not be started; this user then holds nothing.
    bool IsStarted() const { return started_; }

    // The same count without an object, for a use that outlives any scope
    // (a quit request waiting in the event queue). Acquire answers false, and
    // counts nothing, when SDL could not be started.
    static bool Acquire();
    static void Release();

    // True while at least one user holds SDL.
    static bool IsRunning();

private:
    bool started_;
};

} // namespace PAL
