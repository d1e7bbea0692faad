#pragma once

// Plain sockets on 127.0.0.1 that write whatever bytes a test gives them,
// never through a session: the hostile or clumsy peers of the tests.
#include "network/SocketAddress.h"

#include <cstdint>
#include <vector>

namespace KelTest {

using Bytes = std::vector<std::uint8_t>;

// A frame as the wire carries it: id, total (header included), payload.
Bytes MakeFrame(std::int32_t messageId, const Bytes& payload);
// A header announcing total, with no payload behind it.
Bytes MakeHeader(std::int32_t messageId, std::int32_t total);
// Payload bytes that tell frames apart: seed, then a running pattern.
Bytes MakePayload(int seed, std::size_t size);

Network::SocketAddress Loopback(int port);

class RawSocket
{
public:
    RawSocket() = default;
    explicit RawSocket(int descriptor) : descriptor_(descriptor) {}
    RawSocket(RawSocket&& other) noexcept;
    RawSocket& operator=(RawSocket&& other) noexcept;
    ~RawSocket();

    bool IsOpen() const { return descriptor_ >= 0; }
    int GetDescriptor() const { return descriptor_; }
    // The bound address on 127.0.0.1.
    Network::SocketAddress GetAddress() const;
    void Close();
    // Closes with a reset: the flood tests leave no port waiting behind.
    void Abort();

protected:
    int descriptor_ = -1;
};

class RawStream : public RawSocket
{
public:
    using RawSocket::RawSocket;
    // Connects to server within timeoutMs, from local (any loopback
    // address); check IsOpen. The stream then blocks.
    static RawStream Connect(const Network::SocketAddress& server, int receiveBuffer = 0,
                             const char* local = "127.0.0.1", int timeoutMs = 5000);
    // Starts a connection without waiting for it: the attempts of a flood,
    // which a full backlog leaves unanswered.
    static RawStream StartConnect(const Network::SocketAddress& server);

    bool Write(const Bytes& bytes);
    // Up to capacity bytes, waiting at most timeoutMs: the count, 0 at end of
    // stream, -1 on a time-out or error.
    int Read(std::uint8_t* bytes, int capacity, int timeoutMs);
    // Reads exactly count bytes within timeoutMs; false otherwise.
    bool ReadExactly(Bytes& out, std::size_t count, int timeoutMs);
    // True once the peer has closed (end of stream or reset) within timeoutMs.
    bool WaitForPeerClose(int timeoutMs);

private:
    // A non-blocking stream whose connect is under way.
    static RawStream Begin(const Network::SocketAddress& server, int receiveBuffer, const char* local);
};

class RawListener : public RawSocket
{
public:
    // Listens on 127.0.0.1, any port.
    explicit RawListener(int backlog = 8);
    RawStream Accept(int timeoutMs);
};

class RawDatagram : public RawSocket
{
public:
    // Bound to 127.0.0.1 and port (0: any).
    explicit RawDatagram(int port = 0);
    bool SendTo(const Network::SocketAddress& destination, const Bytes& bytes);
    // One datagram within timeoutMs; false when none came.
    bool Receive(Bytes& out, int timeoutMs);
};

// A loopback port nothing listens on: bound once, then released.
int ClosedPort(bool stream);

} // namespace KelTest
