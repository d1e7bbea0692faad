#pragma once

#include <string>

namespace Core {

// Prints line and a line end on stderr, unless the same line was printed
// through here before: a resource that fails at every load, level change or
// frame is named once per process. Any thread.
void ReportOnce(const std::string& line);

} // namespace Core
