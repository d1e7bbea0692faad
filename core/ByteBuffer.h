#pragma once

#include <cstdint>
#include <vector>

namespace Core {

// Growable bytes with a read position that only moves forward.
class ByteBuffer
{
public:
    // The first held byte; null when nothing is held.
    const std::uint8_t* GetData() const { return bytes_.data(); }
    int GetSize() const { return static_cast<int>(bytes_.size()); }
    int GetReadPosition() const { return readPosition_; }
    int GetBytesLeft() const { return GetSize() - readPosition_; }

    // False, appending nothing, when the size would pass the int range.
    bool Append(const void* bytes, int count);
    // Makes room for count more bytes at once, for a caller that knows what
    // will be appended; a count that would pass the int range reserves
    // nothing.
    void Reserve(int count);
    // Copies the next count bytes and advances past them; false, copying
    // nothing, when fewer are left.
    bool Take(void* bytes, int count);

private:
    std::int32_t readPosition_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace Core
