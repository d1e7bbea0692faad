#pragma once

#include "network/Kel_Session.h"

#include <cstdint>

namespace KelTest {

// A free UDP port on loopback, found by binding one and letting it go.
inline std::uint16_t FreeDatagramPort()
{
    constexpr int kProbeSocket = 9;
    Network::Kel_Session probe;
    probe.Open("probe", "", false, [](Network::NetworkEvent*) { return true; }, 0, false, 0, 0, 1);
    probe.CreateSocket(kProbeSocket, Network::kDatagramSocket, Network::SocketAddress("127.0.0.1", 0), 0, 0);
    Network::SocketAddress bound;
    probe.GetSocketAddress(kProbeSocket, bound);
    probe.Close();
    return static_cast<std::uint16_t>(bound.GetPort());
}

} // namespace KelTest
