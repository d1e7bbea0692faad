#pragma once

#include <cstdint>

namespace Network {

// Bounds that keep a hostile or slow peer from growing a session without
// limit or holding a caller forever.
struct SessionLimits
{
    // Largest frame, header included, sent or received on a stream.
    std::int32_t maxFrameBytes = 1 << 20;
    // Received messages waiting in the dispatcher queue: beyond either
    // bound datagrams are dropped and streams are left unread.
    std::int32_t maxQueuedEvents = 4096;
    std::int64_t maxQueuedBytes = 16 << 20;
    // Bytes a socket may hold that the peer has not taken yet.
    std::int64_t maxOutputBytes = 4 << 20;
    // Connections one listening socket keeps at a time.
    std::int32_t maxAcceptedClients = 64;
    // Longest wait of any blocking path (receive, connect, send, close).
    std::int32_t ioTimeoutMs = 5000;

    // Every bound positive, frames at least a header long.
    bool IsValid() const;
};

} // namespace Network
