/*
 * Opens the OpenGL error file when diagnostic files are on, and closes it on destruction.
 */
#include "renderer/OpenGLErrorLog.h"

#include "renderer/Diagnostics.h"

namespace Renderer {

OpenGLErrorLog::OpenGLErrorLog()
{
    if (WriteDiagnosticFiles)
        file_ = OpenDiagnosticFile("\\OpenGLErrors.txt");
}

OpenGLErrorLog::~OpenGLErrorLog()
{
    if (file_)
        std::fclose(file_);
}

} // namespace Renderer
