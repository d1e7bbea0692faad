#pragma once

#include "network/FrameAssembler.h"
#include "network/OutputQueue.h"
#include "network/SocketAddress.h"

#include <atomic>
#include <cstdint>
#include <mutex>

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

    int descriptor = -1;
    const int type;
    const int id;
    // Never 0, unique in the session: events name records by it.
    const std::uint32_t serial;
    std::atomic<int> flags;
    const int options;
    SocketAddress localAddress;
    std::atomic<int> uses{0};
    bool accepted = false;

    // Guarded by the list lock.
    bool listening = false;
    bool connecting = false;
    bool connected = false;
    // Set under the list lock; read anywhere.
    std::atomic<bool> removed{false};
    SocketAddress peer;

    // Stream reception, whoever reads: the network thread or Receive.
    std::mutex receiveLock;
    FrameAssembler assembler;

    // Serialises frames on the socket and guards the bytes not yet written.
    std::mutex sendLock;
    OutputQueue output;
    // The output queue holds bytes; readable without the send lock, which a
    // blocking Send may hold for a while.
    std::atomic<bool> outputPending{false};
};

} // namespace Network
