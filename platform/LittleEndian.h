#pragma once

#include <cstdint>

// Fixed-width little-endian fields of the input records sent to peers.
namespace Input {

inline void WriteInt32LE(std::uint8_t* bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::int32_t ReadInt32LE(const std::uint8_t* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace Input
