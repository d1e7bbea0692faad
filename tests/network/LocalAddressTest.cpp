// A hosted session must be reachable from other machines: a loopback address
// from the host name gives way to an interface's address.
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

TEST(LocalAddressTest, ALoopbackNameGivesWayToTheFirstInterfaceOthersReach)
{
    struct Case
    {
        const char* name;
        const char* named; // what the host name gives; "" for nothing
        std::vector<const char*> interfaces;
        const char* chosen;
    };
    const Case cases[] = {
        {"loopback only", "127.0.1.1", {"127.0.0.1"}, "127.0.1.1"},
        {"loopback and one LAN address", "127.0.0.1", {"127.0.0.1", "192.0.2.2"}, "192.0.2.2"},
        {"several, loopback not first", "127.0.1.1", {"198.51.100.7", "127.0.0.1", "192.0.2.2"}, "198.51.100.7"},
        {"a name that others reach", "192.0.2.9", {"127.0.0.1", "192.0.2.2"}, "192.0.2.9"},
        {"a name that gives nothing", "", {"127.0.0.1", "192.0.2.2"}, "192.0.2.2"},
        {"no interfaces", "127.0.0.1", {}, "127.0.0.1"},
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
