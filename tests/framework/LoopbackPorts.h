#pragma once

#include "network/Kel_Session.h"

#include <cstdint>
#include <optional>

namespace KelTest {

// Binds a UDP socket on loopback to port (0: any free one) and lets it go;
// the port it got, or none when the port is taken.
inline std::optional<std::uint16_t> ProbeDatagramPort(std::uint16_t port)
{
    constexpr int kProbeSocket = 9;
    Network::Kel_Session probe;
    probe.Open("probe", "", false, [](Network::NetworkEvent*) { return true; }, 0, false, 0, 0, 1);
    std::optional<std::uint16_t> bound;
    if (probe.CreateSocket(kProbeSocket, Network::kDatagramSocket, Network::SocketAddress("127.0.0.1", port), 0, 0)) {
        Network::SocketAddress address;
        probe.GetSocketAddress(kProbeSocket, address);
        bound = static_cast<std::uint16_t>(address.GetPort());
    }
    probe.Close();
    return bound;
}

// A free UDP port on loopback.
inline std::uint16_t FreeDatagramPort()
{
    return ProbeDatagramPort(0).value_or(0);
}

} // namespace KelTest
