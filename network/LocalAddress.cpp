#include "network/LocalAddress.h"

#include <algorithm>

namespace Network {

SocketAddress ChooseLocalAddress(const SocketAddress& named, const std::vector<SocketAddress>& interfaces)
{
    if (named.GetIPv4() != 0 && !named.IsLoopback())
        return named;
    const auto reachable = std::find_if(interfaces.begin(), interfaces.end(), [](const SocketAddress& address) {
        return address.GetIPv4() != 0 && !address.IsLoopback();
    });
    return reachable != interfaces.end() ? *reachable : named;
}

} // namespace Network
