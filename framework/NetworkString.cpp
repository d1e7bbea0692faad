/*
 * Writes and reads strings as an int32 byte count followed by the raw bytes, checking the count on
 * read before allocating.
 */
#include "framework/NetworkString.h"

#include "core/File.h"

#include <cstdint>
#include <limits>

namespace Kelvane {

void WriteNetworkString(Core::File& file, const std::string& text)
{
    // A longer text would wrap the int32 count, so the file is failed and nothing is written.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        file.MarkFailed();
        return;
    }
    file.WriteInt32(static_cast<std::int32_t>(text.size()));
    file.Write(text.data(), static_cast<int>(text.size()));
}

bool ReadNetworkString(Core::File& file, std::string& text)
{
    std::int32_t length = 0;
    if (!file.ReadInt32(length))
        return false;
    if (length < 0 || length > kMaxNetworkStringBytes || length > file.GetBytesLeft()) {
        file.MarkFailed();
        return false;
    }
    if (length == 0)
        return true;
    // Read into a temporary so that text is left as it was when the read fails.
    std::string read(static_cast<std::size_t>(length), '\0');
    file.Read(read.data(), length);
    if (file.HasFailed())
        return false;
    text = std::move(read);
    return true;
}

} // namespace Kelvane
