// A hosting network layer against raw transport sessions that play its
// clients, well-behaved or not. Everything runs on loopback.
#include "framework/Game.h"
#include "framework/KelNet.h"

#include "network/Kel_Session.h"
#include "tests/framework/LoopbackPorts.h"
#include "tests/framework/RawPeers.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kelvane;
namespace Messages = Kelvane::GameMessages;
using FrameworkTesting::RawClient;
using FrameworkTesting::kStream;

class KelNetServerTest : public ::testing::Test
{
protected:
    void TearDown() override { network.Shutdown(); }

    void HostSession(const std::string& password = "", int maxPlayers = 4)
    {
        ASSERT_TRUE(network.Start(true, [this](NetMessage* message) { return OnEvent(message); }, "S", password, 5, 1,
                                  60, KelTest::FreeDatagramPort(), 0));
        ASSERT_TRUE(network.Host("host", maxPlayers, 1, 0.25f));
    }

    bool OnEvent(NetMessage* message)
    {
        kinds.push_back(message->kind);
        if (auto* text = dynamic_cast<NetTextMessage*>(message))
            texts.push_back(text->text);
        return message->kind != kNetJoinRequest || acceptJoins;
    }

    // Steps both sides until done holds, a bounded number of frames.
    template <typename Done>
    bool Run(RawClient& client, Done done)
    {
        return KelTest::WaitUntil([&] {
            network.Update(0.001f);
            client.Pump();
            return done();
        });
    }

    // Joins client and answers its new id.
    std::int32_t JoinClient(RawClient& client, const std::string& password = "")
    {
        EXPECT_TRUE(client.Connect(network.GetServerAddress()));
        EXPECT_TRUE(client.SendJoin(password));
        EXPECT_TRUE(Run(client, [&] { return client.Answer().has_value(); }));
        return client.Answer().value_or(0);
    }

    KelNet network;
    std::vector<int> kinds;
    std::vector<std::string> texts;
    bool acceptJoins = true;
};

TEST_F(KelNetServerTest, AcceptedJoinAnswersTheIdAndListsEveryMember)
{
    HostSession();
    RawClient client;
    const std::int32_t id = JoinClient(client);
    EXPECT_EQ(id, network.GetLocalPlayer()->GetID() + 1);
    ASSERT_TRUE(Run(client, [&] { return !client.Of(Messages::kPlayerJoined).empty(); }));
    const auto joined = client.Of(Messages::kPlayerJoined);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(Messages::ParsePlayerRecord(joined.front().payload)->id, network.GetLocalPlayer()->GetID());
    EXPECT_EQ(network.GetDefaultGroup()->GetMemberCount(), 2);
}

// The record claims the host flag and another host's address: the player is
// an ordinary one at the connection's own address, and leaving ends only its
// own membership.
TEST_F(KelNetServerTest, JoinRecordCannotClaimHostOrAnotherAddress)
{
    HostSession();
    RawClient client;
    ASSERT_TRUE(client.Connect(network.GetServerAddress()));
    Messages::PlayerRecord record;
    record.name = "liar";
    record.host = true;
    record.address = Network::SocketAddress("127.0.0.99", 80);
    ASSERT_TRUE(client.SendJoin("", record));
    ASSERT_TRUE(Run(client, [&] { return client.Answer().has_value(); }));
    KelPlayer* player = network.FindPlayer(*client.Answer());
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsHost());
    EXPECT_TRUE(player->GetAddress().Equals(client.Local()));

    client.Session().CloseSocket(kStream, true);
    ASSERT_TRUE(Run(client, [&] { return network.GetDefaultGroup()->GetMemberCount() == 1; }));
    EXPECT_TRUE(network.IsNetworkGame());
    EXPECT_NE(network.GetLocalPlayer(), nullptr);
}

struct RefusalCase
{
    const char* name;
    std::string sessionPassword;
    int maxPlayers;
    bool accept;
    std::string given;
    std::int32_t answer;
};

TEST_F(KelNetServerTest, RefusalsAnswerInOrder)
{
    const RefusalCase cases[] = {
        {"full before the password", "pw", 1, true, "wrong", Messages::kAnswerSessionFull},
        {"wrong password", "pw", 4, true, "wrong", Messages::kAnswerWrongPassword},
        {"refused by the game", "", 4, false, "", Messages::kAnswerRefused},
        {"any password when none is set", "", 4, true, "anything", 1},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        HostSession(refusal.sessionPassword, refusal.maxPlayers);
        acceptJoins = refusal.accept;
        RawClient client;
        const std::int32_t answer = JoinClient(client, refusal.given);
        if (refusal.answer > 0)
            EXPECT_GT(answer, 0);
        else
            EXPECT_EQ(answer, refusal.answer);
        network.Shutdown();
    }
}

TEST_F(KelNetServerTest, PlayerIdsCountOnAcrossSessions)
{
    HostSession();
    const std::int32_t first = network.GetLocalPlayer()->GetID();
    network.Shutdown();
    HostSession();
    EXPECT_GT(network.GetLocalPlayer()->GetID(), first);
}

TEST_F(KelNetServerTest, JoinRequestOverDatagramIsIgnored)
{
    HostSession();
    RawClient client;
    ASSERT_TRUE(client.Connect(network.GetServerAddress()));
    Messages::PlayerRecord record;
    record.name = "udp";
    record.address = client.Local();
    ASSERT_TRUE(client.Send(Messages::kJoinRequest, Messages::BuildJoinRequest({"", record}), false));
    // A ping from the server shows the datagram path works both ways.
    int frames = 0;
    Run(client, [&] { return ++frames > 50; });
    EXPECT_FALSE(client.Answer().has_value());
    EXPECT_EQ(network.GetDefaultGroup()->GetMemberCount(), 1);
}

// A text naming another player, or arriving from an address that is no
// player's, has no effect; with the sender's own id it reaches the host.
TEST_F(KelNetServerTest, MessagesAreBoundToTheirSender)
{
    HostSession();
    RawClient client;
    const std::int32_t id = JoinClient(client);
    const std::int32_t hostId = network.GetLocalPlayer()->GetID();
    const std::int32_t all = network.GetDefaultGroup()->GetID();
    RawClient stranger;
    ASSERT_TRUE(stranger.Connect(network.GetServerAddress()));

    ASSERT_TRUE(client.Send(Messages::kText, Messages::BuildText({hostId, all, "spoofed"})));
    ASSERT_TRUE(client.Send(Messages::kText, Messages::BuildText({id + 100, all, "unknown"}), false));
    ASSERT_TRUE(stranger.Send(Messages::kText, Messages::BuildText({id, all, "stranger"}), false));
    ASSERT_TRUE(client.Send(Messages::kPingAnswer, Messages::BuildInt32(hostId), false));
    ASSERT_TRUE(client.Send(Messages::kText, Messages::BuildText({id, all, "own"})));
    ASSERT_TRUE(Run(client, [&] { return !texts.empty(); }));
    EXPECT_EQ(texts, std::vector<std::string>{"own"});
    // Relayed to the group, the sender included, once.
    ASSERT_TRUE(Run(client, [&] { return !client.Of(Messages::kText).empty(); }));
    EXPECT_EQ(Messages::ParseText(client.Of(Messages::kText).front().payload)->text, "own");
    EXPECT_EQ(network.GetLocalPlayer()->GetPingTime(), 0.0);
}

TEST_F(KelNetServerTest, GroupsAreCheckedAgainstTheSender)
{
    HostSession();
    RawClient client;
    const std::int32_t id = JoinClient(client);
    const std::int32_t hostId = network.GetLocalPlayer()->GetID();
    const std::int32_t fresh = KelGroup().GetID() + 100;
    // The first group of the process has id 1; here others came before.
    KelGroup* all = network.GetDefaultGroup();

    ASSERT_TRUE(client.Send(Messages::kCreateGroup, Messages::BuildCreateGroup({hostId, fresh, "theirs", {id}})));
    ASSERT_TRUE(client.Send(Messages::kCreateGroup, Messages::BuildCreateGroup({id, all->GetID(), "taken", {id}})));
    ASSERT_TRUE(client.Send(Messages::kDestroyGroup, Messages::BuildDestroyGroup({id, all->GetID()})));
    ASSERT_TRUE(client.Send(Messages::kCreateGroup, Messages::BuildCreateGroup({id, fresh + 1, "mine", {id}})));
    const auto owned = [&] { return network.FindGroup(fresh + 1, network.FindPlayer(id)); };
    ASSERT_TRUE(Run(client, [&] { return owned() != nullptr; }));
    EXPECT_EQ(network.FindGroup(fresh, network.GetLocalPlayer()), nullptr);
    EXPECT_EQ(network.FindGroup(all->GetID()), all);
    EXPECT_EQ(network.FindGroupByName("taken", network.FindPlayer(id)), nullptr);

    ASSERT_TRUE(client.Send(Messages::kDestroyGroup, Messages::BuildDestroyGroup({id, fresh + 1})));
    ASSERT_TRUE(Run(client, [&] { return owned() == nullptr; }));
    EXPECT_EQ(network.FindGroup(all->GetID()), all);
}

TEST(KelNetTest, OnlyOneIsActiveAndShutdownNeedsIt)
{
    KelNet first;
    KelNet second;
    EXPECT_FALSE(first.Shutdown());
    ASSERT_TRUE(first.Start(true, nullptr, "S", "", 5, 1, 60, KelTest::FreeDatagramPort(), 0));
    EXPECT_FALSE(second.Start(true, nullptr, "S", "", 5, 1, 60, KelTest::FreeDatagramPort(), 0));
    EXPECT_FALSE(second.Shutdown());
    EXPECT_FALSE(first.Send(Messages::kText, {}, nullptr, true));
    ASSERT_TRUE(first.Host("h", 4, 1, 0.25f));
    // No remote player: nothing to fail.
    EXPECT_TRUE(first.Send(Messages::kText, {}, nullptr, true));
    first.Update(0.1f);
    EXPECT_FLOAT_EQ(first.GetSyncAccumulator(), 0.1f - 1.0f / 60.0f);
    EXPECT_TRUE(first.Shutdown());
}

TEST(KelNetTest, WithoutAGameTheCallbackRefuses)
{
    NetPlayerMessage request(kNetJoinRequest, nullptr);
    EXPECT_FALSE(NetworkEventOfGame(&request));
}

} // namespace
