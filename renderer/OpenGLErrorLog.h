#pragma once

#include <cstdio>

namespace Renderer {

// "OpenGLErrors.txt" beside the executable, open for the renderer's lifetime
// when diagnostics are on. Nothing is written to it yet.
class OpenGLErrorLog
{
public:
    OpenGLErrorLog();
    ~OpenGLErrorLog();
    OpenGLErrorLog(const OpenGLErrorLog&) = delete;
    OpenGLErrorLog& operator=(const OpenGLErrorLog&) = delete;

private:
    std::FILE* file_ = nullptr;
};

} // namespace Renderer
