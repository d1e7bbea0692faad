/*
 * Loads SDL's OpenGL driver on construction; unloads it on destruction only if that load
 * succeeded.
 */
#include "platform/GLLibraryUser.h"

#include <SDL.h>

namespace PAL {

GLLibraryUser::GLLibraryUser() : loaded_(SDL_GL_LoadLibrary(nullptr) == 0)
{
}

GLLibraryUser::~GLLibraryUser()
{
    if (loaded_)
        SDL_GL_UnloadLibrary();
}

} // namespace PAL
