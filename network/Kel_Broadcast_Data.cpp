/*
 * Computes broadcast destinations from a local address and a scope, and holds a broadcast's frame.
 * SetPayload rewrites only the length and payload of that frame, keeping the rest of its header.
 */
#include "network/Kel_Broadcast_Data.h"

#include "network/NetworkMessageHeader.h"

#include <algorithm>
#include <utility>

namespace Network {

SocketAddress BroadcastDestination(const SocketAddress& localAddress, int scope, int port)
{
    SocketAddress destination;
    std::uint32_t address = 0xFFFFFFFF;
    if (scope >= 1 && scope <= 3)
        address = localAddress.GetIPv4() | (0xFFFFFFFFu >> (8 * (4 - scope)));
    destination.SetIPv4(address);
    destination.SetPort(port);
    destination.UpdateText();
    return destination;
}

Kel_Broadcast_Data::Kel_Broadcast_Data(SocketRecord* record, std::vector<std::uint8_t> frame, unsigned periodMs,
                                       const SocketAddress& destination)
    : record(record), frame(std::move(frame)), periodMs(periodMs), destination(destination)
{
}

void Kel_Broadcast_Data::SetPayload(const std::uint8_t* data, std::int32_t length)
{
    NetworkMessageHeader header = NetworkMessageHeader::Read(frame.data());
    // Re-reading the current header keeps its other fields, such as the message id. The vector is
    // resized before Write and the copy, so it holds exactly kHeaderBytes plus length whether the
    // payload grew or shrank.
    header.totalLength = length + kHeaderBytes;
    frame.resize(static_cast<std::size_t>(header.totalLength));
    header.Write(frame.data());
    std::copy(data, data + length, frame.begin() + kHeaderBytes);
}

} // namespace Network
