#pragma once

#include <string>
#include <vector>

namespace Renderer {

// Longest extension name kept; longer ones are cut.
constexpr std::size_t kMaxExtensionNameLength = 255;

// Empties names, then appends the names of an extension string in order. Every
// space ends a name, so two spaces in a row give an empty one; what follows
// the last space counts only when it is not empty (drivers end the string
// with a space). A null string leaves the list empty.
void SplitExtensionString(const char* text, std::vector<std::string>& names);

// Whether names holds exactly that name.
bool HasExtension(const std::vector<std::string>& names, const std::string& name);

} // namespace Renderer
