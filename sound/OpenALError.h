#pragma once

#include <AL/al.h>

// OpenAL keeps one sticky error per context: clear it before a call whose
// failure must be seen, then ask whether that call went through.
inline void ClearOpenALError()
{
    alGetError();
}

inline bool OpenALSucceeded()
{
    return alGetError() == AL_NO_ERROR;
}
