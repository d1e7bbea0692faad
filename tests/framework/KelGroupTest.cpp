/*
 * Checks that a group keeps its members sorted by id with at most one per id, finds and removes
 * them by address, name or id, and numbers groups in creation order. Also checks that discovered
 * sessions keep one entry per sending host, take the announced port, age entries out and cap their
 * count.
 */
#include "framework/DiscoveredSessions.h"
#include "framework/KelGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kelvane::DiscoveredSessions;
using Kelvane::KelGroup;
using Kelvane::KelPlayer;

std::vector<std::int32_t> MemberIds(const KelGroup& group)
{
    std::vector<std::int32_t> ids;
    for (const auto& member : group.GetMembers())
        ids.push_back(member->GetID());
    return ids;
}

TEST(KelGroupTest, MembersStaySortedWithOneMemberPerId)
{
    KelGroup group("g");
    const Network::SocketAddress address("127.0.0.1", 4000);
    EXPECT_TRUE(group.AddPlayer(new KelPlayer("c", false, false, address, 3)));
    EXPECT_TRUE(group.AddPlayer(new KelPlayer("a", false, false, Network::SocketAddress("127.0.0.2", 4000), 1)));
    EXPECT_TRUE(group.AddPlayer(new KelPlayer("b", false, false, address, 2)));
    // twin shares id 2 with b, so AddPlayer refuses it, as it does a null player.
    Core::SmartPointer<KelPlayer> twin(new KelPlayer("twin", false, false, address, 2));
    EXPECT_FALSE(group.AddPlayer(twin.Get()));
    EXPECT_FALSE(group.AddPlayer(nullptr));
    EXPECT_EQ(MemberIds(group), (std::vector<std::int32_t>{1, 2, 3}));

    EXPECT_EQ(group.FindPlayer(Network::SocketAddress("127.0.0.2", 4000))->GetName(), "a");
    EXPECT_EQ(group.FindPlayer(std::string("c"))->GetID(), 3);
    // Contains matches twin through its id 2, although twin itself was refused.
    EXPECT_TRUE(group.Contains(twin.Get()));
    EXPECT_TRUE(group.RemovePlayer(std::string("b")));
    // b held id 2, so removing by that id finds nothing left.
    EXPECT_FALSE(group.RemovePlayer(2));
    EXPECT_EQ(MemberIds(group), (std::vector<std::int32_t>{1, 3}));
}

TEST(KelGroupTest, GroupIdsCountOn)
{
    const KelGroup first;
    const KelGroup second;
    // Each new group takes the next id.
    EXPECT_EQ(second.GetID(), first.GetID() + 1);
}

// The entry's address is where the announcement came from, with the port it
// announces; the address inside the payload is ignored.
TEST(DiscoveredSessionsTest, OneEntryPerServerAddressUntilItAgesOut)
{
    Kelvane::GameMessages::SessionDescription description;
    description.address = Network::SocketAddress("10.9.8.7", 5000);
    description.sessionName = "S";
    DiscoveredSessions sessions;
    sessions.Merge(description, Network::SocketAddress("127.0.0.5", 3000));
    description.sessionName = "T";
    sessions.Merge(description, Network::SocketAddress("127.0.0.5", 3001));
    ASSERT_EQ(sessions.GetSessions().size(), 1u);
    const Kelvane::KelBroadcast& entry = *sessions.GetSessions().front();
    EXPECT_EQ(entry.sessionName, "T");
    EXPECT_EQ(entry.serverAddress.GetText(), "127.0.0.5");
    EXPECT_EQ(entry.serverAddress.GetPort(), 5000);

    // After host .6 is added, only it is refreshed at 0.3 s; by 0.5 s the .5 entry has aged out
    // while the refreshed one remains.
    sessions.Merge(description, Network::SocketAddress("127.0.0.6", 3000));
    sessions.Age(0.3f);
    sessions.Merge(description, Network::SocketAddress("127.0.0.6", 3000));
    sessions.Age(0.2f);
    ASSERT_EQ(sessions.GetSessions().size(), 1u);
    EXPECT_EQ(sessions.GetSessions().front()->serverAddress.GetText(), "127.0.0.6");
}

TEST(DiscoveredSessionsTest, FloodKeepsAtMost64Entries)
{
    Kelvane::GameMessages::SessionDescription description;
    DiscoveredSessions sessions;
    for (int i = 0; i < 1000; ++i) {
        // Each merge announces a new port and so a distinct server address, yet the list stops at
        // kMaxSessions.
        description.address.SetPort(1000 + i);
        sessions.Merge(description, Network::SocketAddress("127.0.0.1", 1));
    }
    EXPECT_EQ(sessions.GetSessions().size(), DiscoveredSessions::kMaxSessions);
}

} // namespace
