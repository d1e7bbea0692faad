/*
 * These helpers build wire frames byte by byte and run plain POSIX sockets bound to loopback, so
 * tests can play peers the session does not control. MakeHeader writes a header through
 * NetworkMessageHeader; MakeFrame and MakePayload build on it. RawSocket owns one descriptor, and
 * a move leaves the source at -1, so each descriptor is closed once. RawStream starts a
 * non-blocking connect, confirms it through SO_ERROR, then switches to blocking mode. Every read,
 * accept and receive first polls with a time-out, so no helper waits unbounded.
 */
#include "tests/network/RawPeer.h"

#include "network/NetworkMessageHeader.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace KelTest {

namespace {

// Port and address are put into network byte order, as the system expects in sockaddr_in.
sockaddr_in ToSystem(const Network::SocketAddress& address)
{
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = htons(static_cast<std::uint16_t>(address.GetPort()));
    system.sin_addr.s_addr = htonl(address.GetIPv4());
    return system;
}

// Port 0 lets the system choose the port. If socket() fails, its negative result is returned
// unchanged. If bind fails, the descriptor is closed and -1 is returned, so callers check only
// IsOpen.
int OpenBound(int type, int port = 0, const char* host = "127.0.0.1")
{
    const int descriptor = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const sockaddr_in local = ToSystem(Network::SocketAddress(host, port));
    if (descriptor >= 0 && bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// poll also reports ready on an error or hang-up. Callers then learn the outcome from recv or
// SO_ERROR. A time-out or a poll error gives false.
bool WaitReady(int descriptor, short events, int timeoutMs)
{
    pollfd entry{descriptor, events, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

} // namespace

// The total is written exactly as given, even values no frame can carry, so tests can send bad
// headers.
Bytes MakeHeader(std::int32_t messageId, std::int32_t total)
{
    Bytes header(Network::kHeaderBytes);
    Network::NetworkMessageHeader{messageId, total}.Write(header.data());
    return header;
}

// The total counts the header: a 30-byte payload gives total 38.
Bytes MakeFrame(std::int32_t messageId, const Bytes& payload)
{
    Bytes frame = MakeHeader(messageId, static_cast<std::int32_t>(payload.size()) + Network::kHeaderBytes);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Byte i is seed * 31 + i * 7, truncated to 8 bits. For seed 2, byte 3 is 62 + 21 = 83. Different
// seeds shift the pattern, so frames can be told apart.
Bytes MakePayload(int seed, std::size_t size)
{
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i)
        payload[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return payload;
}

Network::SocketAddress Loopback(int port)
{
    return Network::SocketAddress("127.0.0.1", port);
}

// The source is left at -1, so its destructor closes nothing.
RawSocket::RawSocket(RawSocket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1))
{
}

// The self-move check matters: without it, Close would shut the descriptor and then take -1 from
// itself.
RawSocket& RawSocket::operator=(RawSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

RawSocket::~RawSocket()
{
    Close();
}

// This reads back the address the system actually bound, which is how a port-0 bind learns its
// real port.
Network::SocketAddress RawSocket::GetAddress() const
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    getsockname(descriptor_, reinterpret_cast<sockaddr*>(&system), &length);
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &system.sin_addr, host, sizeof(host));
    return Network::SocketAddress(host, ntohs(system.sin_port));
}

// SO_LINGER enabled with a zero time makes close send a reset, so the port is not left in
// TIME_WAIT.
void RawSocket::Abort()
{
    const linger reset{1, 0};
    if (descriptor_ >= 0)
        setsockopt(descriptor_, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    Close();
}

// Close is idempotent: descriptor_ is -1 afterwards, so a second call, or the destructor after it,
// does nothing.
void RawSocket::Close()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
}

// The poll for POLLOUT bounds the handshake by timeoutMs. SO_ERROR then holds the connect's
// result, where 0 means success. Only after that is O_NONBLOCK cleared. Any failed step closes the
// stream, so a failure shows only as IsOpen being false.
RawStream RawStream::Connect(const Network::SocketAddress& server, int receiveBuffer, const char* local,
                             int timeoutMs)
{
    RawStream stream = Begin(server, receiveBuffer, local);
    // A listener whose backlog is full drops the attempt, which the system
    // would retry for minutes.
    int error = -1;
    socklen_t length = sizeof(error);
    if (!stream.IsOpen() || !WaitReady(stream.descriptor_, POLLOUT, timeoutMs)
        || getsockopt(stream.descriptor_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0
        || fcntl(stream.descriptor_, F_SETFL, fcntl(stream.descriptor_, F_GETFL) & ~O_NONBLOCK) != 0)
        stream.Close();
    return stream;
}

// This returns while the handshake may still be pending, and the stream stays non-blocking.
RawStream RawStream::StartConnect(const Network::SocketAddress& server)
{
    return Begin(server, 0, "127.0.0.1");
}

// SO_RCVBUF is set before connect so it applies from the handshake on. EINPROGRESS is the normal
// answer of a non-blocking connect; any other error closes the stream.
RawStream RawStream::Begin(const Network::SocketAddress& server, int receiveBuffer, const char* local)
{
    RawStream stream(OpenBound(SOCK_STREAM | SOCK_NONBLOCK, 0, local));
    if (stream.IsOpen() && receiveBuffer > 0)
        setsockopt(stream.descriptor_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    const sockaddr_in peer = ToSystem(server);
    if (stream.IsOpen() && connect(stream.descriptor_, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0
        && errno != EINPROGRESS)
        stream.Close();
    return stream;
}

// send may write only part of the buffer, so the loop resumes at the offset written. EINTR
// retries. A zero or negative count otherwise fails the write. MSG_NOSIGNAL turns a write to a
// closed peer into an error instead of SIGPIPE.
bool RawStream::Write(const Bytes& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = send(descriptor_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// MSG_DONTWAIT keeps recv from blocking even on a stream that Connect made blocking. A reset is
// mapped to 0, so it reads like an end of stream.
int RawStream::Read(std::uint8_t* bytes, int capacity, int timeoutMs)
{
    if (!WaitReady(descriptor_, POLLIN, timeoutMs))
        return -1;
    const ssize_t count = recv(descriptor_, bytes, static_cast<std::size_t>(capacity), MSG_DONTWAIT);
    return count < 0 && errno == ECONNRESET ? 0 : static_cast<int>(count);
}

// The time-out applies to each read, not to the whole call. out keeps size count even when the
// call fails.
bool RawStream::ReadExactly(Bytes& out, std::size_t count, int timeoutMs)
{
    out.resize(count);
    std::size_t done = 0;
    while (done < count) {
        const int read = Read(out.data() + done, static_cast<int>(count - done), timeoutMs);
        if (read <= 0)
            return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

// Data arriving ahead of the close is read into sink and discarded. Only a 0 from Read counts as
// closed.
bool RawStream::WaitForPeerClose(int timeoutMs)
{
    std::uint8_t sink[4096];
    // Bounded: each read waits at most the time-out, and data ahead of the
    // close is at most what the peer had sent.
    for (int reads = 0; reads < 100000; ++reads) {
        const int count = Read(sink, sizeof(sink), timeoutMs);
        if (count == 0)
            return true;
        if (count < 0)
            return false;
    }
    return false;
}

// If listen fails, the socket is closed, so a failed listener reports IsOpen false.
RawListener::RawListener(int backlog) : RawSocket(OpenBound(SOCK_STREAM))
{
    if (IsOpen() && listen(descriptor_, backlog) != 0)
        Close();
}

// A time-out returns a default, closed stream. A failed accept4 gives -1, which also reads as
// closed.
RawStream RawListener::Accept(int timeoutMs)
{
    if (!WaitReady(descriptor_, POLLIN, timeoutMs))
        return RawStream();
    return RawStream(accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC));
}

RawDatagram::RawDatagram(int port) : RawSocket(OpenBound(SOCK_DGRAM, port))
{
}

// This succeeds only when the whole datagram went out in one call.
bool RawDatagram::SendTo(const Network::SocketAddress& destination, const Bytes& bytes)
{
    const sockaddr_in system = ToSystem(destination);
    return sendto(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&system),
                  sizeof(system))
           == static_cast<ssize_t>(bytes.size());
}

// 65536 bytes hold any IPv4 datagram. The buffer is then shrunk to what arrived, so an empty
// datagram gives an empty out and true.
bool RawDatagram::Receive(Bytes& out, int timeoutMs)
{
    if (!WaitReady(descriptor_, POLLIN, timeoutMs))
        return false;
    out.resize(65536);
    const ssize_t count = recv(descriptor_, out.data(), out.size(), MSG_DONTWAIT);
    if (count < 0)
        return false;
    out.resize(static_cast<std::size_t>(count));
    return true;
}

// The socket is destroyed on return, so the port it was given is released, with nothing bound or
// listening on it.
int ClosedPort(bool stream)
{
    RawSocket socket(OpenBound(stream ? SOCK_STREAM : SOCK_DGRAM));
    return socket.GetAddress().GetPort();
}

} // namespace KelTest
