#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace Core {

// Why a file could not be read.
struct FileError
{
    // Nothing is at the path (or a folder on the way is missing), so a file
    // may be made there. Otherwise something is there that cannot be read (a
    // folder, FIFO or device, a file without read permission or one that is
    // too large), and whoever owns it must leave it as it is.
    bool missing = false;
    // "cannot open <path>: <reason>", or "<path> ..." saying why its content
    // was not read.
    std::string message;
};

// Opens a file-system path (see NativePath) for binary reading. Only a regular
// file opens: a FIFO or device would block the open or a read for ever, and a
// folder has no content. On failure null, and error (when given) says why.
std::FILE* OpenRegularFile(const std::string& path, FileError* error = nullptr);

// Reads a whole regular file into bytes; false when it cannot be opened or
// read, or holds more than maximumBytes (bytes then holds no useful content),
// and error (when given) says why.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maximumBytes,
                     FileError* error = nullptr);

} // namespace Core
