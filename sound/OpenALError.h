#pragma once

#include <AL/al.h>

#include <mutex>

// OpenAL keeps one sticky error per context: clear it before a call whose
// failure must be seen, then ask whether that call went through.
//
// The main thread and the update thread both clear and read that one flag,
// so each holds this lock from the clear to the read: the update thread for
// its whole pass, the main thread for each operation it makes without the
// sources lock (the engine's others exclude the pass by that lock). Neither
// then sees or swallows an error of the other's. No other lock is taken
// while it is held.
class OpenALErrorLock {
public:
    OpenALErrorLock()
        : guard(Mutex())
    {
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::lock_guard<std::mutex> guard;
};

inline void ClearOpenALError()
{
    alGetError();
}

inline bool OpenALSucceeded()
{
    return alGetError() == AL_NO_ERROR;
}
