#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Network {

// Bytes of the header in front of every frame.
constexpr std::int32_t kHeaderBytes = 8;

// The header of a frame: both fields signed 32-bit little-endian. The total
// counts the header. One frame per datagram; frames back to back on a stream.
struct NetworkMessageHeader
{
    std::int32_t messageId = 0;
    std::int32_t totalLength = 0;

    // Reads the first kHeaderBytes of bytes.
    static NetworkMessageHeader Read(const std::uint8_t* bytes);
    void Write(std::uint8_t* bytes) const;
};

// The length of the frame a datagram of received bytes holds, or nothing when
// it holds none: a frame needs a whole header and a total from 8 up to the
// bytes received. Bytes past the total are ignored.
std::optional<std::int32_t> CheckDatagram(const std::uint8_t* bytes, std::size_t received);

// A caller's payload fits a frame: a length from 0 with the data for it, and
// a frame no larger than maxFrameBytes.
bool IsPayloadValid(const void* data, std::int32_t length, std::int32_t maxFrameBytes);
// The header and a copy of the payload, which IsPayloadValid accepted.
std::vector<std::uint8_t> BuildFrame(std::int32_t messageId, const void* data, std::int32_t length);

} // namespace Network
