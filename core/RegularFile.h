#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace Core {

// Opens a file-system path (see NativePath) for binary reading. Only a regular
// file opens: a FIFO or device would block the open or a read for ever, and a
// folder has no content. On failure null, and error (when given) becomes
// "cannot open <path>: <reason>".
std::FILE* OpenRegularFile(const std::string& path, std::string* error = nullptr);

// Reads a whole regular file into bytes; false when it cannot be opened or
// read, or holds more than maximumBytes (bytes then holds no useful content).
bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maximumBytes);

} // namespace Core
