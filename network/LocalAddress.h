#pragma once

#include "network/SocketAddress.h"

#include <vector>

namespace Network {

// The address a session takes as its own, listens on and advertises: the one
// the host name gives, unless that is a loopback address (as Debian's hosts
// file commonly makes it), which no other machine reaches; then the first
// non-loopback one of the interfaces that are up, in the system's order.
// What the name gives when the interfaces offer nothing better.
SocketAddress ChooseLocalAddress(const SocketAddress& named, const std::vector<SocketAddress>& interfaces);

} // namespace Network
