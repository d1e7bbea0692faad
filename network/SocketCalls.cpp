/*
 * Wraps the Linux socket, poll and eventfd calls the transport uses, converting SocketAddress to
 * and from sockaddr_in at each call. Interrupted sends, receives, accepts and eventfd reads and
 * writes are rerun through Retry, and the bounded waits go through Poll, which keeps the total
 * wait within the timeout across interruptions. ConnectWithin builds a timed connect from
 * StartConnect, WaitFor and ReadSocketError, then puts the descriptor's mode back. Sends and
 * receives pass MSG_DONTWAIT, so callers see EAGAIN and decide themselves whether to wait.
 */
#include "network/SocketCalls.h"

#include "core/Stopwatch.h"
#include "network/LocalAddress.h"
#include "network/SocketRecord.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace Network::SocketCalls {

namespace {

// MSG_DONTWAIT makes each send non-blocking even on a blocking descriptor; MSG_NOSIGNAL turns a
// write to a closed peer into EPIPE instead of SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL | MSG_DONTWAIT;

sockaddr_in ToSystem(const SocketAddress& address)
{
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = htons(static_cast<std::uint16_t>(address.GetPort()));
    system.sin_addr.s_addr = htonl(address.GetIPv4());
    return system;
}

SocketAddress FromSystem(const sockaddr_in& system)
{
    SocketAddress address;
    address.SetIPv4(ntohl(system.sin_addr.s_addr));
    address.SetPort(ntohs(system.sin_port));
    address.UpdateText();
    return address;
}

// Calls call until it is not interrupted.
template <class Call>
auto Retry(Call call)
{
    // errno is read only after a negative result, and each retry reruns the lambda with the same
    // captured references.
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

bool SetOption(int descriptor, int level, int name, int value)
{
    return setsockopt(descriptor, level, name, &value, sizeof(value)) == 0;
}

} // namespace

int OpenSocket(int type)
{
    const int systemType = type == kStreamSocket ? SOCK_STREAM : SOCK_DGRAM;
    // Any type other than kStreamSocket gives a datagram socket; close-on-exec keeps the
    // descriptor out of executed child processes.
    return socket(AF_INET, systemType | SOCK_CLOEXEC, 0);
}

void CloseDescriptor(int descriptor)
{
    // Negative descriptors, such as the -1 of a failed open, are ignored, so callers may close
    // unconditionally.
    if (descriptor >= 0)
        close(descriptor);
}

bool Bind(int descriptor, const SocketAddress& address)
{
    const sockaddr_in system = ToSystem(address);
    return bind(descriptor, reinterpret_cast<const sockaddr*>(&system), sizeof(system)) == 0;
}

bool Listen(int descriptor, int backlog)
{
    return listen(descriptor, backlog) == 0;
}

bool ReadBoundAddress(int descriptor, SocketAddress& out)
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    // A result of another length is not an IPv4 address and is refused.
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&system), &length) != 0 || length != sizeof(system))
        return false;
    out = FromSystem(system);
    return true;
}

bool ApplyOptions(int descriptor, int type, int options)
{
    struct Row
    {
        int bit;
        int level;
        int name;
    };
    // Linux takes int values where the original took single bytes.
    static constexpr Row kRows[] = {
        {kOptionBroadcast, SOL_SOCKET, SO_BROADCAST}, {kOptionDebug, SOL_SOCKET, SO_DEBUG},
        {kOptionDontRoute, SOL_SOCKET, SO_DONTROUTE}, {kOptionKeepAlive, SOL_SOCKET, SO_KEEPALIVE},
        {kOptionReuseAddress, SOL_SOCKET, SO_REUSEADDR}, {kOptionNoDelay, IPPROTO_TCP, TCP_NODELAY},
    };
    for (const Row& row : kRows) {
        // Options already set stay set when a later one fails.
        if ((options & row.bit) != 0 && !SetOption(descriptor, row.level, row.name, 1))
            return false;
    }
    if ((options & kOptionNonBlocking) != 0 && !SetNonBlocking(descriptor, true))
        return false;
    // Lingering on with zero time makes close drop unsent data and reset the connection; datagram
    // sockets ignore the bit.
    if ((options & kOptionNoLinger) != 0 && type == kStreamSocket) {
        const linger noLinger{1, 0};
        if (setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &noLinger, sizeof(noLinger)) != 0)
            return false;
    }
    return true;
}

bool SetNonBlocking(int descriptor, bool nonBlocking)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return false;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || fcntl(descriptor, F_SETFL, wanted) == 0;
}

namespace {

Wait Poll(std::vector<pollfd>& entries, int timeoutMs)
{
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    for (;;) {
        // Elapsed time is taken off the timeout, so a poll restarted after EINTR waits only what
        // is left: a 5000 timeout interrupted after 1200 polls again for 3800.
        const int left = timeoutMs - static_cast<int>(stopwatch.GetElapsedTime());
        // Clamped at 0 because a negative timeout would make poll wait without end; a late restart
        // then only looks.
        const int result = poll(entries.data(), entries.size(), left > 0 ? left : 0);
        if (result > 0)
            return Wait::Ready;
        if (result == 0)
            return Wait::TimedOut;
        if (errno != EINTR)
            return Wait::Failed;
    }
}

} // namespace

Wait WaitFor(int descriptor, bool writable, int timeoutMs)
{
    // POLLERR and POLLHUP are reported whatever is asked, so Ready can also mean an error or a
    // hang-up.
    std::vector<pollfd> entries{{descriptor, static_cast<short>(writable ? POLLOUT : POLLIN), 0}};
    return Poll(entries, timeoutMs);
}

Wait WaitForAnyReadable(const std::vector<int>& descriptors, int timeoutMs)
{
    std::vector<pollfd> entries;
    for (int descriptor : descriptors)
        entries.push_back({descriptor, POLLIN, 0});
    // The revents stay in the local entries, so the caller learns only that some descriptor is
    // ready, not which one.
    return Poll(entries, timeoutMs);
}

void Shutdown(int descriptor)
{
    shutdown(descriptor, SHUT_RDWR);
}

int StartConnect(int descriptor, const SocketAddress& peer)
{
    const sockaddr_in system = ToSystem(peer);
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&system), sizeof(system)) == 0)
        return 0;
    // An interrupted connect carries on in the background, like a
    // non-blocking one.
    return errno == EINTR ? EINPROGRESS : errno;
}

int ConnectWithin(int descriptor, const SocketAddress& peer, int timeoutMs)
{
    const int flags = fcntl(descriptor, F_GETFL);
    // The original flags are kept so the descriptor's mode can be put back after the timed
    // connect.
    if (flags < 0 || !SetNonBlocking(descriptor, true))
        return errno;
    int error = StartConnect(descriptor, peer);
    if (error == EINPROGRESS || error == EAGAIN) {
        const Wait wait = WaitFor(descriptor, true, timeoutMs);
        // Once writable, SO_ERROR holds the connect's outcome, 0 on success; a timeout becomes
        // ETIMEDOUT and a poll failure keeps poll's errno.
        error = wait == Wait::Ready ? ReadSocketError(descriptor) : (wait == Wait::TimedOut ? ETIMEDOUT : errno);
    }
    // A failure to restore the flags is reported only when the connect succeeded, so it never
    // hides the connect's own error.
    if (fcntl(descriptor, F_SETFL, flags) != 0 && error == 0)
        error = errno;
    return error;
}

int ReadSocketError(int descriptor)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

int Accept(int descriptor, bool nonBlocking, SocketAddress& peer)
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    // SOCK_NONBLOCK sets the new descriptor's mode in the same call, with no moment in blocking
    // mode.
    const int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    const int accepted =
        Retry([&] { return accept4(descriptor, reinterpret_cast<sockaddr*>(&system), &length, flags); });
    if (accepted >= 0)
        peer = FromSystem(system);
    return accepted;
}

ssize_t SendBytes(int descriptor, const std::uint8_t* bytes, std::size_t count)
{
    return Retry([&] { return send(descriptor, bytes, count, kSendFlags); });
}

ssize_t SendParts(int descriptor, const std::uint8_t* header, std::size_t headerCount, const std::uint8_t* payload,
                  std::size_t payloadCount)
{
    iovec parts[2] = {{const_cast<std::uint8_t*>(header), headerCount},
                      {const_cast<std::uint8_t*>(payload), payloadCount}};
    msghdr message{};
    message.msg_iov = parts;
    // A header-only frame sends one part. The result may be shorter than both parts together, and
    // the caller handles the rest.
    message.msg_iovlen = payloadCount > 0 ? 2 : 1;
    return Retry([&] { return sendmsg(descriptor, &message, kSendFlags); });
}

ssize_t SendTo(int descriptor, const std::uint8_t* bytes, std::size_t count, const SocketAddress& destination)
{
    const sockaddr_in system = ToSystem(destination);
    return Retry([&] {
        return sendto(descriptor, bytes, count, kSendFlags, reinterpret_cast<const sockaddr*>(&system),
                      sizeof(system));
    });
}

ssize_t ReceiveBytes(int descriptor, std::uint8_t* bytes, std::size_t capacity)
{
    return Retry([&] { return recv(descriptor, bytes, capacity, MSG_DONTWAIT); });
}

ssize_t PeekBytes(int descriptor, std::uint8_t* bytes, std::size_t capacity)
{
    return Retry([&] { return recv(descriptor, bytes, capacity, MSG_DONTWAIT | MSG_PEEK); });
}

int QueuedOutputBytes(int descriptor)
{
    int count = 0;
    // -1 tells a failed query apart from an empty queue.
    return ioctl(descriptor, SIOCOUTQ, &count) == 0 ? count : -1;
}

int PendingBytes(int descriptor)
{
    int count = 0;
    return ioctl(descriptor, FIONREAD, &count) == 0 ? count : 0;
}

ssize_t ReceiveDatagram(int descriptor, std::uint8_t* bytes, std::size_t capacity, SocketAddress& sender)
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    // MSG_TRUNC gives the datagram's real length, so a cut one is seen.
    const ssize_t received = Retry([&] {
        // With MSG_TRUNC, a 2000-byte datagram read into 1500 bytes of capacity returns 2000, so
        // the caller can compare the result against capacity.
        return recvfrom(descriptor, bytes, capacity, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&system),
                        &length);
    });
    if (received >= 0)
        sender = FromSystem(system);
    return received;
}

bool IsWouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

int OpenWakeDescriptor()
{
    // Non-blocking, so neither Wake nor DrainWake ever stalls the thread.
    return eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void Wake(int descriptor)
{
    // An eventfd write must be eight bytes; it adds one to the counter.
    const std::uint64_t one = 1;
    // A full counter already wakes the poll; nothing to do on failure.
    [[maybe_unused]] const ssize_t written = Retry([&] { return write(descriptor, &one, sizeof(one)); });
}

void DrainWake(int descriptor)
{
    std::uint64_t count = 0;
    // A read returns and zeroes the whole counter, so one drain clears any number of Wakes; on an
    // empty counter it fails with EAGAIN, which is ignored.
    [[maybe_unused]] const ssize_t read = Retry([&] { return ::read(descriptor, &count, sizeof(count)); });
}

bool FindHostAddress(SocketAddress& out)
{
    char name[HOST_NAME_MAX + 1] = {};
    SocketAddress named;
    // One byte is kept back so the name stays terminated even when gethostname truncates it.
    if (gethostname(name, sizeof(name) - 1) == 0)
        named.Set(name, 0);
    std::vector<SocketAddress> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) != 0)
                interfaces.push_back(FromSystem(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)));
        }
        freeifaddrs(list);
    }
    out = ChooseLocalAddress(named, interfaces);
    if (out.GetIPv4() == 0)
        return false;
    out.UpdateText();
    return true;
}

} // namespace Network::SocketCalls
