#pragma once

#include <string>
#include <vector>

namespace Renderer {

// The extension lists a rendering context keeps: OpenGL's and the window
// system's (GLX or EGL; the name stays from the engine's first platform).
struct OpenGLExtensions
{
    // Empties both lists and refills the window system's from the current
    // context; the OpenGL list stays empty (the renderer keeps its own).
    void Fill();

    std::vector<std::string> gl;
    std::vector<std::string> wgl;
};

} // namespace Renderer
