#pragma once

// The system calls of the transport, each retried on EINTR (except close) and
// never raising SIGPIPE. Internal to the network layer.
#include "network/SocketAddress.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace Network::SocketCalls {

// A descriptor of type kStreamSocket or kDatagramSocket, or -1.
int OpenSocket(int type);
// Closed once and never again: Linux frees the number even when close fails,
// and a retry could close another socket that reused it.
void CloseDescriptor(int descriptor);
bool Bind(int descriptor, const SocketAddress& address);
bool Listen(int descriptor, int backlog);
// The bound address, with its dotted text.
bool ReadBoundAddress(int descriptor, SocketAddress& out);
// Applies the option bits in ascending order; false at the first refusal.
bool ApplyOptions(int descriptor, int type, int options);
bool SetNonBlocking(int descriptor, bool nonBlocking);

// poll results: ready, nothing within the time, or an error.
enum class Wait
{
    Ready,
    TimedOut,
    Failed,
};
// Waits up to timeoutMs (0: only looks) until the descriptor is readable
// (or at its end, or in error), or writable.
Wait WaitFor(int descriptor, bool writable, int timeoutMs);
// The same over several descriptors for reading.
Wait WaitForAnyReadable(const std::vector<int>& descriptors, int timeoutMs);
// Ends both directions, which wakes whoever waits on the socket.
void Shutdown(int descriptor);

// Starts a connection; 0 when done at once, EINPROGRESS or EAGAIN when under
// way, else the error.
int StartConnect(int descriptor, const SocketAddress& peer);
// Connects within timeoutMs whatever the descriptor's mode; 0 or the error.
int ConnectWithin(int descriptor, const SocketAddress& peer, int timeoutMs);
// The error a finished non-blocking connect left (SO_ERROR).
int ReadSocketError(int descriptor);
// The new descriptor (non-blocking when asked) and its peer, or -1.
int Accept(int descriptor, bool nonBlocking, SocketAddress& peer);

// Non-blocking sends: the count written, or -1 with errno (EAGAIN when the
// socket is full).
ssize_t SendBytes(int descriptor, const std::uint8_t* bytes, std::size_t count);
// A header and payload written as one.
ssize_t SendParts(int descriptor, const std::uint8_t* header, std::size_t headerCount, const std::uint8_t* payload,
                  std::size_t payloadCount);
ssize_t SendTo(int descriptor, const std::uint8_t* bytes, std::size_t count, const SocketAddress& destination);
// A non-blocking read: the count, 0 at end of stream, -1 with errno.
ssize_t ReceiveBytes(int descriptor, std::uint8_t* bytes, std::size_t capacity);
// The first bytes received and not yet read, left for a later read.
ssize_t PeekBytes(int descriptor, std::uint8_t* bytes, std::size_t capacity);
// Bytes written to a stream that its peer has not acknowledged yet; -1 on an
// error.
int QueuedOutputBytes(int descriptor);
// Bytes received on a stream and not yet read; 0 on an error.
int PendingBytes(int descriptor);
// One datagram: its full length (more than capacity when it was truncated),
// or -1 with errno. The sender's address gets its dotted text.
ssize_t ReceiveDatagram(int descriptor, std::uint8_t* bytes, std::size_t capacity, SocketAddress& sender);
bool IsWouldBlock(int error);

// An eventfd that wakes a poll when written.
int OpenWakeDescriptor();
void Wake(int descriptor);
void DrainWake(int descriptor);

// The address other machines reach this host at (ChooseLocalAddress over
// the host name's and the interfaces' addresses), port 0, with its dotted
// text.
bool FindHostAddress(SocketAddress& out);

} // namespace Network::SocketCalls
