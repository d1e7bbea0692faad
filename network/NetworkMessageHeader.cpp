/*
 * Encodes the 8-byte frame header, checks received datagrams and builds outgoing frames. Integers
 * are packed byte by byte, lowest first, so the wire order is little-endian on any host.
 * CheckDatagram accepts a datagram only if it holds a whole header and a total from 8 up to the
 * received length. IsPayloadValid bounds what a send may frame, and BuildFrame writes the header
 * and then the payload into one vector.
 */
#include "network/NetworkMessageHeader.h"

#include <cstring>

namespace Network {

namespace {

std::int32_t ReadInt32(const std::uint8_t* bytes)
{
    // The shifts are done on unsigned values, so a top byte above 0x7F cannot overflow a signed
    // int before the final cast.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
                                     | static_cast<std::uint32_t>(bytes[2]) << 16
                                     | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void WriteInt32(std::uint8_t* bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

} // namespace

NetworkMessageHeader NetworkMessageHeader::Read(const std::uint8_t* bytes)
{
    return {ReadInt32(bytes), ReadInt32(bytes + 4)};
}

void NetworkMessageHeader::Write(std::uint8_t* bytes) const
{
    WriteInt32(bytes, messageId);
    WriteInt32(bytes + 4, totalLength);
}

std::optional<std::int32_t> CheckDatagram(const std::uint8_t* bytes, std::size_t received)
{
    if (bytes == nullptr || received < static_cast<std::size_t>(kHeaderBytes))
        return std::nullopt;
    const std::int32_t total = NetworkMessageHeader::Read(bytes).totalLength;
    if (total < kHeaderBytes || static_cast<std::size_t>(total) > received)
        return std::nullopt;
    return total;
}

bool IsPayloadValid(const void* data, std::int32_t length, std::int32_t maxFrameBytes)
{
    // With maxFrameBytes 1024, lengths up to 1016 pass; null data passes only with length 0.
    return length >= 0 && (data != nullptr || length == 0) && length <= maxFrameBytes - kHeaderBytes;
}

std::vector<std::uint8_t> BuildFrame(std::int32_t messageId, const void* data, std::int32_t length)
{
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(length) + kHeaderBytes);
    NetworkMessageHeader{messageId, length + kHeaderBytes}.Write(frame.data());
    if (length > 0)
        std::memcpy(frame.data() + kHeaderBytes, data, static_cast<std::size_t>(length));
    return frame;
}

} // namespace Network
