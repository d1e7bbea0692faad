#pragma once

#include <string>

namespace Core {

// Turns an engine path (Windows form, as "C:\Game\Resources\Fonts\Default")
// into one the file system takes: every '\' becomes '/'. When that path does
// not exist, each element is looked up in its parent folder ignoring ASCII
// case, since resource names are written in whatever case the original files
// had. An exact match always wins; an element with no match stays as written,
// so a write creates that name. Paths are not restricted in any other way.
std::string NativePath(const std::string& path);

} // namespace Core
