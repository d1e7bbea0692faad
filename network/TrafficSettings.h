#pragma once

#include <string>

namespace Network {

class SocketAddress;

// Process-wide choices about where traffic may go, read when a session opens
// or a broadcast starts.
struct TrafficSettings
{
    // Dotted address a session takes as its own; empty: the one other
    // machines reach this host at (SocketCalls::FindHostAddress).
    std::string localAddress;
    // Dotted address broadcasts go to; empty: the scope rule.
    std::string broadcastDestination;
    // Refuses every destination outside 127.0.0.0/8.
    bool loopbackOnly = false;
};

void SetTrafficSettings(const TrafficSettings& settings);
TrafficSettings GetTrafficSettings();

// The one check every outgoing destination passes before a system call.
bool IsDestinationAllowed(const SocketAddress& destination);

} // namespace Network
