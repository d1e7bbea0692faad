#pragma once

#include <cstdint>
#include <string>

namespace Core {
class File;
}

namespace Kelvane {

// Longest network string a reader accepts.
constexpr std::int32_t kMaxNetworkStringBytes = 64 * 1024;

// A network string: an int32 byte count, then the bytes without terminator.
// An empty text writes the count 0 and no bytes.
void WriteNetworkString(Core::File& file, const std::string& text);
// A count of 0 leaves text as it was. A negative count, one beyond the bytes
// left or above the limit fails the file before anything is allocated. False when the
// string could not be read.
bool ReadNetworkString(Core::File& file, std::string& text);

} // namespace Kelvane
