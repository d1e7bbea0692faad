#pragma once

#include <string>

namespace Core {
class File;
}

namespace Kelvane {

// A network string: an int32 byte count, then the bytes without terminator.
// An empty text writes the count 0 and no bytes.
void WriteNetworkString(Core::File& file, const std::string& text);
// A count of 0 leaves text as it was. A negative count, or one beyond the
// bytes left, fails the file before anything is allocated. False when the
// string could not be read.
bool ReadNetworkString(Core::File& file, std::string& text);

} // namespace Kelvane
