/*
 * Keeps one process-wide table of extension entry points. LoadExtensionEntryPoints refills it by
 * name from the current rendering context each time it runs, and readers get the table as const.
 */
#include "renderer/ExtensionEntryPoints.h"

#include "renderer/RenderingContext.h"

namespace Renderer {

namespace {

ExtensionEntryPoints& EntryPoints()
{
    // The function-local static is built on first call, so the table exists, all null, before
    // anything is loaded into it.
    static ExtensionEntryPoints entryPoints;
    return entryPoints;
}

template <typename Function>
void Fetch(Function& entryPoint, const char* name)
{
    // Casts the untyped address from the rendering context to the member's own function pointer
    // type.
    entryPoint = reinterpret_cast<Function>(RenderingContext::GetProcAddress(name));
}

} // namespace

const ExtensionEntryPoints& GetExtensionEntryPoints()
{
    return EntryPoints();
}

void LoadExtensionEntryPoints()
{
    ExtensionEntryPoints& e = EntryPoints();
    Fetch(e.glActiveTextureARB, "glActiveTextureARB");
    Fetch(e.glClientActiveTextureARB, "glClientActiveTextureARB");
    Fetch(e.glSecondaryColorPointer, "glSecondaryColorPointer");
    Fetch(e.glFogCoordPointer, "glFogCoordPointer");
    Fetch(e.glSecondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    Fetch(e.glBindBufferARB, "glBindBufferARB");
    Fetch(e.glBufferDataARB, "glBufferDataARB");
    Fetch(e.glBufferSubDataARB, "glBufferSubDataARB");
    Fetch(e.glDeleteBuffersARB, "glDeleteBuffersARB");
    Fetch(e.glGenBuffersARB, "glGenBuffersARB");
    Fetch(e.glMapBufferARB, "glMapBufferARB");
    Fetch(e.glUnmapBufferARB, "glUnmapBufferARB");
}

} // namespace Renderer
