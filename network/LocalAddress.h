#pragma once

#include "network/SocketAddress.h"

#include <vector>

namespace Network {

// The address a session takes as its own, listens on and advertises, among
// the addresses of the interfaces that are up, since no other can be bound:
// the one the host name gives when an interface holds it and it is not a
// loopback address (as Debian's hosts file commonly makes it), which no
// other machine reaches; else the first non-loopback one in the system's
// order; else, on a machine with only loopback, its first loopback address.
// 0.0.0.0 when no interface is up.
SocketAddress ChooseLocalAddress(const SocketAddress& named, const std::vector<SocketAddress>& interfaces);

} // namespace Network
