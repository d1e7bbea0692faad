#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Network {

// An IPv4 address and port, kept as the 16 bytes of the system's address
// record: family 2 (little-endian 16 bits), port and address in network
// order, 8 zero bytes. A value type, copied freely.
class SocketAddress
{
public:
    static constexpr std::size_t kByteCount = 16;
    using Bytes = std::array<std::uint8_t, kByteCount>;

    // Any address (0.0.0.0), any port, empty text.
    SocketAddress();
    SocketAddress(const char* host, int port);

    // Ports 1 to 65535 are used as given; 0 and anything outside that range
    // mean any port. A dotted host is taken as it is, a name is looked up
    // (first IPv4 address); without a host, or when neither gives an
    // address, the address is 0.0.0.0. The text is the host as given.
    void Set(const char* host, int port);
    // The text becomes the dotted form of the address.
    void UpdateText();
    // Same port and address; family and text do not matter.
    bool Equals(const SocketAddress& other) const;

    const Bytes& ToBytes() const { return bytes_; }
    // False, leaving the address unchanged, unless the bytes hold family 2.
    // The text becomes the dotted form.
    bool FromBytes(const std::uint8_t* bytes, std::size_t count);

    const std::string& GetText() const { return text_; }
    // In host order.
    int GetPort() const;
    std::uint32_t GetIPv4() const;
    void SetIPv4(std::uint32_t address);
    // In 127.0.0.0/8: only this machine reaches it.
    bool IsLoopback() const;
    void SetPort(int port);

private:
    Bytes bytes_{};
    std::string text_;
};

} // namespace Network
