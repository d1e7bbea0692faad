/*
 * Clears the OpenGL list and splits the context's window-system extension string into wgl.
 */
#include "renderer/OpenGLExtensions.h"

#include "renderer/ExtensionList.h"
#include "renderer/RenderingContext.h"

namespace Renderer {

void OpenGLExtensions::Fill()
{
    gl.clear();
    SplitExtensionString(RenderingContext::GetWindowSystemExtensions(), wgl);
}

} // namespace Renderer
