// A joining network layer against a raw transport session playing the
// server, on loopback. The raw server answers on its own dispatcher threads,
// since the join waits on the caller's.
#include "framework/KelNet.h"

#include "core/Clock.h"
#include "core/SmartPointer.h"
#include "network/Kel_Session.h"
#include "tests/framework/LoopbackPorts.h"
#include "tests/framework/RawPeers.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Kelvane;
namespace Messages = Kelvane::GameMessages;
using FrameworkTesting::RawServer;
using FrameworkTesting::kDatagrams;
using FrameworkTesting::kListening;
using FrameworkTesting::kStranger;

class KelNetClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        discoveryPort = KelTest::FreeDatagramPort();
        ASSERT_TRUE(network.Start(false,
                                  [this](NetMessage* message) {
                                      kinds.push_back(message->kind);
                                      if (onMessage)
                                          onMessage(*message);
                                      if (auto* data = dynamic_cast<NetDataMessage*>(message);
                                          data && message->kind == kNetJoinAnswer)
                                          answers.push_back(*Messages::ParseInt32({data->data, 4}));
                                      return true;
                                  },
                                  "", "", 5, 1, 60, discoveryPort, 0));
    }
    void TearDown() override { network.Shutdown(); }

    template <typename Done>
    bool Run(Done done)
    {
        return KelTest::WaitUntil([&] {
            network.Update(0.001f);
            return done();
        });
    }

    KelNet network;
    std::function<void(NetMessage&)> onMessage;
    std::uint16_t discoveryPort = 0;
    std::vector<int> kinds;
    std::vector<std::int32_t> answers;
};

// Refused: still unjoined and still listening for announcements, whose
// entry takes the datagram's source with the announced port.
TEST_F(KelNetClientTest, RefusedJoinLeavesDiscoveryOpen)
{
    RawServer server(Messages::kAnswerSessionFull);
    EXPECT_FALSE(network.Join("me", server.Address(), ""));
    EXPECT_FALSE(network.IsNetworkGame());
    EXPECT_EQ(answers, std::vector<std::int32_t>{Messages::kAnswerSessionFull});

    Messages::SessionDescription description;
    description.address = Network::SocketAddress("10.1.2.3", 4321);
    ASSERT_TRUE(server.Send(kStranger, Messages::kSessionDescription, Messages::BuildSessionDescription(description),
                            Network::SocketAddress("127.0.0.1", discoveryPort)));
    ASSERT_TRUE(Run([&] { return !network.GetDiscoveredSessions().GetSessions().empty(); }));
    const KelBroadcast& entry = *network.GetDiscoveredSessions().GetSessions().front();
    EXPECT_EQ(entry.serverAddress.GetText(), "127.0.0.1");
    EXPECT_EQ(entry.serverAddress.GetPort(), 4321);
}

// A join waits for a host that stalls for less than its limit, and gives up
// on a silent one by its limit. By default the limit outlasts a host's stall
// of 10 s.
TEST_F(KelNetClientTest, AJoinWaitsOutAHostsStallWithinItsLimit)
{
    EXPECT_GT(network.GetJoinLimitMs(), 10000.0);
    EXPECT_FALSE(network.SetJoinLimitMs(0.0));
    constexpr double kLimitMs = 1500.0;
    ASSERT_TRUE(network.SetJoinLimitMs(kLimitMs));
    struct Case
    {
        const char* name;
        std::optional<std::int32_t> answer;
        int stallMs;
        bool joined;
    };
    const Case cases[] = {
        {"a silent host", std::nullopt, 0, false},
        {"a host that stalls", 7, 700, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RawServer server(row.answer, row.stallMs);
        const double start = Core::GetTime();
        EXPECT_EQ(network.Join("me", server.Address(), ""), row.joined);
        // Join keeps to its limit by the clock; the margin is for a busy
        // machine that stops this thread, not for a wait of Join's own.
        EXPECT_LT(Core::GetTime() - start, kLimitMs + 5000.0);
        EXPECT_EQ(network.IsNetworkGame(), row.joined);
        network.Update(0.01f);
    }
}

// The request is on its way before the hooks of the join run, however long
// they take: a connection that stays silent meanwhile may be closed.
TEST_F(KelNetClientTest, TheRequestGoesOutBeforeTheJoinedHookRuns)
{
    RawServer server(7);
    bool requestedFirst = false;
    onMessage = [&](NetMessage& message) {
        if (message.kind == kNetPlayerJoined && !requestedFirst)
            requestedFirst = KelTest::WaitUntil([&] { return server.Count(Messages::kJoinRequest) == 1; },
                                                    std::chrono::milliseconds(1000));
    };
    ASSERT_TRUE(network.Join("me", server.Address(), ""));
    EXPECT_TRUE(requestedFirst);
}

// Session messages count only over the server connection; a datagram from
// the server's address or another carries none of them.
TEST_F(KelNetClientTest, SessionMessagesComeOnlyOverTheServerConnection)
{
    RawServer server(7);
    ASSERT_TRUE(network.Join("me", server.Address(), "pw"));
    EXPECT_EQ(answers, std::vector<std::int32_t>{7});
    EXPECT_EQ(network.GetLocalPlayer()->GetID(), 7);
    const Network::SocketAddress client = server.Client();

    Messages::PlayerRecord host{1, true, server.Address(), "host"};
    Messages::PlayerRecord other{9, false, server.Address(), "other"};
    ASSERT_TRUE(server.Send(kDatagrams, Messages::kPlayerJoined, Messages::BuildPlayerRecord(other), client));
    ASSERT_TRUE(server.Send(kDatagrams, Messages::kPlayerLeft, Messages::BuildPlayerRecord(host), client));
    ASSERT_TRUE(server.Send(kListening, Messages::kPlayerJoined, Messages::BuildPlayerRecord(host), client));
    ASSERT_TRUE(Run([&] { return network.FindPlayer(1) != nullptr; }));
    EXPECT_EQ(network.FindPlayer(9), nullptr);
    EXPECT_TRUE(network.IsNetworkGame());

    // The host leaving ends the session for this client.
    ASSERT_TRUE(server.Send(kListening, Messages::kPlayerLeft, Messages::BuildPlayerRecord(host), client));
    ASSERT_TRUE(Run([&] { return !network.IsNetworkGame(); }));
    EXPECT_EQ(kinds.back(), kNetSessionLost);
    EXPECT_EQ(network.GetLocalPlayer(), nullptr);
}

// A client asks for no more groups than the server would keep, and its
// groups end with the session.
TEST_F(KelNetClientTest, GroupsStopAtTheLimitAndEndWithTheSession)
{
    RawServer server(7);
    ASSERT_TRUE(network.Join("me", server.Address(), ""));
    EXPECT_FALSE(network.SetMaxGroupsPerPlayer(-1));
    ASSERT_TRUE(network.SetMaxGroupsPerPlayer(1));
    const Core::SmartPointer<KelGroup> first(new KelGroup("first"));
    const Core::SmartPointer<KelGroup> second(new KelGroup("second"));
    first->AddPlayer(network.GetLocalPlayer());
    second->AddPlayer(network.GetLocalPlayer());
    EXPECT_TRUE(network.CreateGroup(first.Get()));
    EXPECT_FALSE(network.CreateGroup(second.Get()));
    EXPECT_EQ(network.FindGroup(first->GetID()), first.Get());
    ASSERT_TRUE(KelTest::WaitUntil([&] { return server.Count(Messages::kCreateGroup) == 1; }));

    // The host comes and goes, which ends the session.
    Messages::PlayerRecord host{1, true, server.Address(), "host"};
    for (const std::int32_t message : {Messages::kPlayerJoined, Messages::kPlayerLeft})
        ASSERT_TRUE(server.Send(kListening, message, Messages::BuildPlayerRecord(host), server.Client()));
    ASSERT_TRUE(Run([&] { return !network.IsNetworkGame(); }));
    EXPECT_EQ(first->GetReferenceCount(), 1) << "only this test holds the group";
    EXPECT_EQ(server.Count(Messages::kCreateGroup), 1);
}

} // namespace
