#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace Renderer {

// OpenGL entry points beyond 1.1, fetched from the current context; null
// where the driver has none. The buffer-object ones serve a buffer class the
// engine does not have yet. A present entry point does not mean the
// extension is offered: the renderer checks the extension list first.
struct ExtensionEntryPoints
{
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLSECONDARYCOLORPOINTERPROC glSecondaryColorPointer = nullptr;
    PFNGLFOGCOORDPOINTERPROC glFogCoordPointer = nullptr;
    PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
    PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
};

// The process-wide entry points. Main thread only.
const ExtensionEntryPoints& GetExtensionEntryPoints();

// Fetches every entry point again from the context current now; called
// whenever a context is made current.
void LoadExtensionEntryPoints();

} // namespace Renderer
