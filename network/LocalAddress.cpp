/*
 * Picks the session's own IPv4 address from the interface list in three passes, each skipping zero
 * addresses. The first pass looks for a non-loopback interface holding the host name's address,
 * the second for any non-loopback one, and the third for any loopback one. The first pass that
 * finds an address wins; otherwise an empty SocketAddress is returned.
 */
#include "network/LocalAddress.h"

#include <algorithm>

namespace Network {

SocketAddress ChooseLocalAddress(const SocketAddress& named, const std::vector<SocketAddress>& interfaces)
{
    const auto first = [&interfaces](auto match) {
        const auto found = std::find_if(interfaces.begin(), interfaces.end(), [&](const SocketAddress& address) {
            return address.GetIPv4() != 0 && match(address);
        });
        // Zero entries never match, so a zero result from first always means no match.
        return found != interfaces.end() ? *found : SocketAddress();
    };
    const SocketAddress preferred[] = {
        first([&named](const SocketAddress& address) {
            return !address.IsLoopback() && address.GetIPv4() == named.GetIPv4();
        }),
        first([](const SocketAddress& address) { return !address.IsLoopback(); }),
        first([](const SocketAddress& address) { return address.IsLoopback(); }),
    };
    const auto chosen = std::find_if(std::begin(preferred), std::end(preferred),
                                     [](const SocketAddress& address) { return address.GetIPv4() != 0; });
    return chosen != std::end(preferred) ? *chosen : SocketAddress();
}

} // namespace Network
