#pragma once

#include "core/Object.h"
#include "network/SocketAddress.h"

#include <cstdint>
#include <vector>

namespace Network {

class SocketRecord;

// Destinations of the scope rule: the local address with its last one, two
// or three bytes set to 255 for scopes 1, 2 and 3; 255.255.255.255 for any
// other scope. The port as given.
SocketAddress BroadcastDestination(const SocketAddress& localAddress, int scope, int port);

// A running broadcast of one session: the frame sent every period from
// socket 0. Owned by the session, which guards the frame with its broadcast
// lock and frees it only after the broadcast thread has ended.
class Kel_Broadcast_Data : public Core::Object
{
public:
    Kel_Broadcast_Data(SocketRecord* record, std::vector<std::uint8_t> frame, unsigned periodMs,
                       const SocketAddress& destination);

    // Replaces the payload, keeping the message id.
    void SetPayload(const std::uint8_t* data, std::int32_t length);

    SocketRecord* const record;
    std::vector<std::uint8_t> frame;
    const unsigned periodMs;
    const SocketAddress destination;
};

} // namespace Network
