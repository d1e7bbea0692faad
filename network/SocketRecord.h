#pragma once

#include "network/FrameAssembler.h"
#include "network/OutputQueue.h"
#include "network/SocketAddress.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Network {

// Socket types.
constexpr int kStreamSocket = 1;
constexpr int kDatagramSocket = 2;

// Flag bits of a socket.
constexpr int kWatched = 1;     // the network thread waits on it and reads it
constexpr int kQueuedSends = 2; // Send hands frames to the network thread

// Option bits of a socket, applied in ascending order after binding.
enum SocketOptionBits : int
{
    kOptionBroadcast = 1,
    kOptionDebug = 2,
    kOptionDontRoute = 4,
    kOptionKeepAlive = 8,
    kOptionReuseAddress = 16,
    kOptionNoDelay = 32,
    kOptionNonBlocking = 64,
    kOptionNoLinger = 128, // streams only: close resets instead of lingering
};

// One socket of a session. The session's list lock guards the fields marked
// so; a caller working on the record outside that lock holds a use, and the
// network thread frees the record only when no use is held.
class SocketRecord
{
public:
    SocketRecord(int id, int type, int flags, int options, std::uint32_t serial, std::int32_t maxFrameBytes);
    SocketRecord(const SocketRecord&) = delete;
    SocketRecord& operator=(const SocketRecord&) = delete;

    bool IsStream() const { return type == kStreamSocket; }
    bool IsNonBlocking() const { return (options & kOptionNonBlocking) != 0; }
    bool IsWatched() const { return (flags.load() & kWatched) != 0; }

    // A removed record is invisible to lookups; the mark is set under the
    // list lock and read anywhere.
    void AddUse() { useState_.fetch_add(1); }
    // True when this was the last use of a removed record: a close waits
    // for it. The record may be freed as soon as this returns.
    bool ReleaseUse() { return useState_.fetch_sub(1) == (kRemovedMark | 1); }
    void MarkRemoved() { useState_.fetch_or(kRemovedMark); }
    bool IsRemoved() const { return (useState_.load() & kRemovedMark) != 0; }
    std::uint32_t GetUses() const { return useState_.load() & ~kRemovedMark; }

    int descriptor = -1;
    const int type;
    const int id;
    // Never 0, unique in the session: events name records by it.
    const std::uint32_t serial;
    std::atomic<int> flags;
    const int options;
    SocketAddress localAddress;
    bool accepted = false;

    // Guarded by the list lock.
    bool listening = false;
    bool connecting = false;
    bool connected = false;
    SocketAddress peer;
    // An accepted client its owner has let in (Kel_Session::AdmitClient):
    // no longer subject to the admission and stalled-frame time-outs.
    bool admitted = false;

    // Network thread only. When an accepted client came, and when its stream
    // last gave bytes (Core::GetTime).
    double acceptedAtMs = 0.0;
    double lastInputMs = 0.0;
    // A frame has begun and not yet ended.
    bool midFrame = false;
    // The peer hung up while bytes it sent still wait to be read.
    bool peerGone = false;
    // The dispatcher's posted count after the last frame of an unadmitted
    // client that waits for its owner (Kel_Session::MarkWaiting); 0 for none.
    std::uint64_t awaitedEvent = 0;
    // Bytes read that the event queue had no room for; cut into frames
    // before the socket is read again.
    std::vector<std::uint8_t> unread;
    std::size_t unreadStart = 0;

private:
    // The uses in the low bits and the removed mark in the top one, so that
    // letting go of the last use learns in the same step whether a close
    // waits, without touching the record again.
    static constexpr std::uint32_t kRemovedMark = 1u << 31;
    std::atomic<std::uint32_t> useState_{0};

public:
    // Stream reception, whoever reads: the network thread or Receive.
    std::mutex receiveLock;
    FrameAssembler assembler;

    // Serialises frames on the socket and guards the bytes not yet written.
    std::mutex sendLock;
    OutputQueue output;
    // The output queue holds bytes; readable without the send lock, which a
    // blocking Send may hold for a while.
    std::atomic<bool> outputPending{false};
    // A write failed: the peer has gone, and nothing more is written.
    std::atomic<bool> writeFailed{false};
};

} // namespace Network
