// A hosted session must be reachable from other machines and bound to an
// address this machine holds: a loopback address from the host name gives way
// to an interface's address, and a name no interface holds is never taken.
#include "network/LocalAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Network::SocketAddress;

std::vector<SocketAddress> Addresses(const std::vector<const char*>& dotted)
{
    std::vector<SocketAddress> addresses;
    for (const char* address : dotted)
        addresses.emplace_back(address, 0);
    return addresses;
}

TEST(LocalAddressTest, TheAddressIsAnInterfacesOneThatOthersReachWhenAnyIs)
{
    struct Case
    {
        const char* name;
        const char* named; // what the host name gives; "" for nothing
        std::vector<const char*> interfaces;
        const char* chosen;
    };
    const Case cases[] = {
        {"loopback only", "127.0.1.1", {"127.0.0.1"}, "127.0.0.1"},
        {"loopback only, a name that gives nothing", "", {"127.0.0.1"}, "127.0.0.1"},
        {"a name no interface holds", "192.0.2.9", {"127.0.0.1", "198.51.100.7"}, "198.51.100.7"},
        {"a name no interface holds, loopback only", "192.0.2.9", {"127.0.0.1"}, "127.0.0.1"},
        {"a name held by a later interface", "192.0.2.2", {"127.0.0.1", "198.51.100.7", "192.0.2.2"}, "192.0.2.2"},
        {"loopback and one LAN address", "127.0.0.1", {"127.0.0.1", "192.0.2.2"}, "192.0.2.2"},
        {"several, loopback not first", "127.0.1.1", {"198.51.100.7", "127.0.0.1", "192.0.2.2"}, "198.51.100.7"},
        {"a name that others reach", "192.0.2.2", {"127.0.0.1", "192.0.2.2"}, "192.0.2.2"},
        {"a name that gives nothing", "", {"127.0.0.1", "192.0.2.2"}, "192.0.2.2"},
        {"no interface up", "127.0.0.1", {}, "0.0.0.0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const SocketAddress named(*row.named != '\0' ? row.named : nullptr, 0);
        SocketAddress chosen = Network::ChooseLocalAddress(named, Addresses(row.interfaces));
        chosen.UpdateText();
        EXPECT_EQ(chosen.GetText(), row.chosen);
    }
}

} // namespace
