#pragma once

#include <cstdio>

namespace Renderer {

// When set, the adapter and the renderer write what they found out about the
// driver and the display into files beside the executable ("OpenGL
// Information.txt", "OpenGLErrors.txt", "DisplayModes.txt"). Off; nothing in
// the program turns it on.
inline bool WriteDiagnosticFiles = false;

// Opens the executable's directory followed by name (as "\DisplayModes.txt")
// for writing; null when the file cannot be made.
std::FILE* OpenDiagnosticFile(const char* name);

} // namespace Renderer
