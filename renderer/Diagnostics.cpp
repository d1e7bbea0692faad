/*
 * Opens files for writing in the executable's directory.
 */
#include "renderer/Diagnostics.h"

#include "core/NativePath.h"
#include "platform/FileSystem.h"

#include <string>

namespace Renderer {

std::FILE* OpenDiagnosticFile(const char* name)
{
    // Plain concatenation, so name must bring its own leading separator.
    const std::string path = std::string(PAL::GetExecutableDirectory()) + name;
    return std::fopen(Core::NativePath(path).c_str(), "w");
}

} // namespace Renderer
