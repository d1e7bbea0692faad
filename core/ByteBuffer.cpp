/*
 * Implements appends and forward-only reads while keeping the size within int range, so every size
 * and position fits the int the accessors return.
 */
#include "core/ByteBuffer.h"

#include <cassert>
#include <cstring>
#include <limits>

namespace Core {

bool ByteBuffer::Append(const void* bytes, int count)
{
    assert(count >= 0 && (bytes || count == 0));
    // Written as a subtraction so the check itself cannot overflow: with 10 bytes held, any count
    // above INT_MAX minus 10 is refused.
    if (count > std::numeric_limits<int>::max() - GetSize())
        return false;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), first, first + count);
    return true;
}

void ByteBuffer::Reserve(int count)
{
    if (count > 0 && count <= std::numeric_limits<int>::max() - GetSize())
        bytes_.reserve(bytes_.size() + static_cast<std::size_t>(count));
}

bool ByteBuffer::Take(void* bytes, int count)
{
    assert(count >= 0 && (bytes || count == 0));
    // Reading stops at the held size, so the position never passes it.
    if (count > GetBytesLeft())
        return false;
    if (count > 0)
        std::memcpy(bytes, bytes_.data() + readPosition_, static_cast<std::size_t>(count));
    readPosition_ += count;
    return true;
}

} // namespace Core
