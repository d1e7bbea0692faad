#include "sound/QuietSoundLibraries.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {

// ALSA's error handler and the call that sets it, as its library exports
// them. The library is reached at run time, as OpenAL reaches it: the game
// needs neither its headers nor a link to it, and where it is missing nothing
// can print.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    // The library stays loaded: its handler is process-wide, and OpenAL
    // opens the same library when it tries ALSA.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr)
        return;
    if (const auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&DropAlsaError);
}

} // namespace

void QuietSoundLibraries()
{
    // Once quiet, the level is set: a later call has nothing to do.
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr)
        return;
    // OpenAL reads the level when it starts, at the first call into it.
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    QuietAlsa();
}
