#pragma once

#include <cstdint>

namespace Network {

// Bounds that keep a hostile or slow peer from growing a session without
// limit or holding a caller forever.
struct SessionLimits
{
    // Largest frame, header included, sent or received on a stream.
    std::int32_t maxFrameBytes = 1 << 20;
    // Events waiting in the dispatcher queue. Each event a peer causes is
    // posted only while there is room, keeping room for the close event of
    // every socket held: beyond it datagrams are dropped, streams are left
    // unread and connections wait in the kernel's backlog. Only the results
    // of jobs the owner queued itself (connects, queued sends) may go beyond.
    std::int32_t maxQueuedEvents = 4096;
    std::int64_t maxQueuedBytes = 16 << 20;
    // Bytes a socket may hold that the peer has not taken yet.
    std::int64_t maxOutputBytes = 4 << 20;
    // Admitted connections (players) one listening socket keeps; beyond it
    // AdmitClient refuses.
    std::int32_t maxAcceptedClients = 64;
    // Connections not yet admitted one listening socket keeps at a time,
    // apart from the admitted ones, so that they never take a player's
    // place. One whose frame waits for the owner is not counted while the
    // admitted and the waiting stay within maxAcceptedClients.
    std::int32_t maxUnadmittedClients = 16;
    // Longest wait of any blocking path (receive, connect, send, close), and
    // longest a frame begun by a connection not yet admitted may go without
    // a byte before the connection is closed.
    std::int32_t ioTimeoutMs = 5000;
    // Longest an accepted connection may stay unadmitted (the owner has not
    // called AdmitClient, as a game does once the peer has joined) before it
    // is closed, so that idle connections cannot hold every slot. It is not
    // closed while a frame it sent has come whole and waits to be read or
    // handled.
    std::int32_t admitTimeoutMs = 5000;
    // Unadmitted connections one source address may hold at once. A new
    // connection that finds its address at this limit replaces the oldest
    // of its address, so that slow ones cannot keep a newcomer out; one that
    // finds maxUnadmittedClients taken replaces the oldest of the address
    // that holds most and had most turned away lately, itself when that is
    // its own address alone, so that churning peers cannot push out others.
    std::int32_t maxUnadmittedPerAddress = 4;

    // Every bound positive, frames at least a header long.
    bool IsValid() const;
};

} // namespace Network
