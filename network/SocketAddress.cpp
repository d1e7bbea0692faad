/*
 * Builds and reads IPv4 addresses kept as a raw system address record, so the bytes can be handed
 * to socket calls or sent as they are. Set turns text into the address bytes, through inet_pton or
 * a host lookup. The accessors convert port and address between network and host order at fixed
 * offsets in that record.
 */
#include "network/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace Network {

namespace {

constexpr int kPortOffset = 2;
constexpr int kAddressOffset = 4;
constexpr int kHighestPort = 65535;

// The first IPv4 address of a host name, in network order; 0 when none.
std::uint32_t LookUpHost(const char* host)
{
    // Restricting the family to AF_INET makes the first result an IPv4 record; a failed lookup and
    // an empty result both give 0.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return 0;
    std::uint32_t address = 0;
    // A result shorter than a sockaddr_in is skipped, but the list is still freed.
    if (found->ai_addrlen >= sizeof(sockaddr_in))
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

SocketAddress::SocketAddress()
{
    bytes_[0] = AF_INET;
}

SocketAddress::SocketAddress(const char* host, int port)
{
    Set(host, port);
}

void SocketAddress::Set(const char* host, int port)
{
    bytes_ = {};
    bytes_[0] = AF_INET;
    SetPort(port);
    text_.clear();
    if (host == nullptr)
        return;
    text_ = host;
    in_addr dotted{};
    const std::uint32_t address = inet_pton(AF_INET, host, &dotted) == 1 ? dotted.s_addr : LookUpHost(host);
    std::memcpy(bytes_.data() + kAddressOffset, &address, sizeof(address));
}

void SocketAddress::UpdateText()
{
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, bytes_.data() + kAddressOffset, dotted, sizeof(dotted));
    text_ = dotted;
}

bool SocketAddress::Equals(const SocketAddress& other) const
{
    // Six bytes from offset 2: the two port bytes and the four address bytes.
    return std::memcmp(bytes_.data() + kPortOffset, other.bytes_.data() + kPortOffset, 6) == 0;
}

bool SocketAddress::FromBytes(const std::uint8_t* bytes, std::size_t count)
{
    if (bytes == nullptr || count < kByteCount || bytes[0] != AF_INET || bytes[1] != 0)
        return false;
    bytes_ = {};
    // Only family, port and address are copied; the rest stays zero whatever the source held.
    std::memcpy(bytes_.data(), bytes, 8);
    UpdateText();
    return true;
}

int SocketAddress::GetPort() const
{
    // Big-endian: bytes 0x1F and 0x90 give 8080.
    return (bytes_[kPortOffset] << 8) | bytes_[kPortOffset + 1];
}

std::uint32_t SocketAddress::GetIPv4() const
{
    std::uint32_t address = 0;
    std::memcpy(&address, bytes_.data() + kAddressOffset, sizeof(address));
    return ntohl(address);
}

void SocketAddress::SetIPv4(std::uint32_t address)
{
    const std::uint32_t network = htonl(address);
    std::memcpy(bytes_.data() + kAddressOffset, &network, sizeof(network));
}

bool SocketAddress::IsLoopback() const
{
    constexpr std::uint32_t kLoopbackNetwork = 0x7F000000;
    constexpr std::uint32_t kLoopbackMask = 0xFF000000;
    return (GetIPv4() & kLoopbackMask) == kLoopbackNetwork;
}

void SocketAddress::SetPort(int port)
{
    // Out-of-range values such as 70000 or -1 become 0 rather than being cut to 16 bits.
    if (port < 1 || port > kHighestPort)
        port = 0;
    bytes_[kPortOffset] = static_cast<std::uint8_t>(port >> 8);
    bytes_[kPortOffset + 1] = static_cast<std::uint8_t>(port & 0xFF);
}

} // namespace Network
