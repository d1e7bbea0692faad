// A hosting network layer against raw transport sessions that play its
// clients, well-behaved or not. Everything runs on loopback.
#include "framework/Game.h"
#include "framework/KelNet.h"

#include "core/Clock.h"
#include "core/ThreadManager.h"
#include "network/Kel_Session.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "tests/framework/LoopbackPorts.h"
#include "tests/framework/RawPeers.h"
#include "tests/network/RawPeer.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

    // idleLimitMs 0: a frame waits for nothing, so many frames pass quickly.
    void HostSession(const std::string& password = "", int maxPlayers = 4, unsigned idleLimitMs = 1)
    {
        ASSERT_TRUE(network.Start(true, [this](NetMessage* message) { return OnEvent(message); }, "S", password, 5,
                                  idleLimitMs, 60, KelTest::FreeDatagramPort(), 0));
        ASSERT_TRUE(network.Host("host", maxPlayers, 1, 0.25f));
    }

    bool OnEvent(NetMessage* message)
    {
        kinds.push_back(message->kind);
        if (auto* text = dynamic_cast<NetTextMessage*>(message)) {
            texts.push_back(text->text);
            textSenders.push_back(text->sender->GetID());
        }
        if (auto* data = dynamic_cast<NetDataMessage*>(message); data && message->kind == kNetData)
            dataSenders.push_back(data->sender->GetID());
        return message->kind != kNetJoinRequest || acceptJoins;
    }

    // Steps every side until done holds, a bounded number of frames.
    template <typename Done>
    bool Run(std::initializer_list<RawClient*> clients, Done done)
    {
        return KelTest::WaitUntil([&] {
            network.Update(0.001f);
            for (RawClient* client : clients)
                client->Pump();
            return done();
        });
    }
    template <typename Done>
    bool Run(RawClient& client, Done done)
    {
        return Run({&client}, done);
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
    std::vector<std::int32_t> textSenders;
    std::vector<std::int32_t> dataSenders;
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

// Each client counts its own group ids, so two clients' first groups have
// the same id: the host keeps both, each its owner's, and relays each one's
// texts to its members.
TEST_F(KelNetServerTest, TwoClientsFirstGroupsOfOneIdEachCarryTheirTexts)
{
    HostSession();
    RawClient clients[2];
    const std::int32_t ids[2] = {JoinClient(clients[0]), JoinClient(clients[1])};
    const std::int32_t firstGroup = KelGroup::kDefaultGroupId + 1;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(clients[i].Send(Messages::kCreateGroup,
                                    Messages::BuildCreateGroup({ids[i], firstGroup, "pair", {ids[0], ids[1]}})));
    for (int i = 0; i < 2; ++i) {
        const std::string text = "from " + std::to_string(i);
        ASSERT_TRUE(clients[i].Send(Messages::kText, Messages::BuildText({ids[i], firstGroup, text})));
        RawClient& other = clients[1 - i];
        const auto heard = [&] {
            for (const auto& message : other.Of(Messages::kText))
                if (Messages::ParseText(message.payload)->text == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(Run({&clients[0], &clients[1]}, heard)) << text;
    }
    EXPECT_NE(network.FindGroup(firstGroup, network.FindPlayer(ids[0])),
              network.FindGroup(firstGroup, network.FindPlayer(ids[1])));
}

// Every message a client sends that names a player has its effect only for
// the player of the connection it came on: naming another player, nothing
// happens to that player; naming its own, it does.
struct SenderCase
{
    const char* name;
    std::int32_t messageId;
    bool reliable;
    // The payload naming player.
    std::function<Messages::Bytes(std::int32_t player)> build;
    // The message has had its effect for player.
    std::function<bool(KelPlayer& player)> happened;
};

TEST_F(KelNetServerTest, EveryMessageNamingAPlayerIsBoundToItsSender)
{
    HostSession();
    RawClient sender;
    RawClient victim;
    const std::int32_t senderId = JoinClient(sender);
    const std::int32_t victimId = JoinClient(victim);
    KelPlayer* senderPlayer = network.FindPlayer(senderId);
    KelPlayer* victimPlayer = network.FindPlayer(victimId);
    ASSERT_NE(senderPlayer, nullptr);
    ASSERT_NE(victimPlayer, nullptr);
    const std::int32_t all = network.GetDefaultGroup()->GetID();
    const std::int32_t fresh = KelGroup().GetID() + 1000;
    // A group of each player's own, made here, for the destroy messages.
    for (KelPlayer* owner : {senderPlayer, victimPlayer}) {
        Core::SmartPointer<KelGroup> group(new KelGroup("own"));
        group->SetID(fresh + 100000 + owner->GetID());
        group->SetOwner(owner);
        ASSERT_TRUE(network.CreateGroup(group.Get()));
    }
    std::uint8_t keyRecord[12] = {1};
    keyRecord[8] = 0x41;
    std::uint8_t mouseRecord[Input::kMouseNetworkRecordSize] = {1};
    const auto snapshotsOf = [&](const KelPlayer& player) {
        return (&player == senderPlayer ? sender : victim).Of(Messages::kSnapshot).size();
    };
    for (KelPlayer* player : {senderPlayer, victimPlayer})
        player->SetPingTime(-1.0);

    const SenderCase cases[] = {
        {"create group", Messages::kCreateGroup, true,
         [&](std::int32_t id) { return Messages::BuildCreateGroup({id, fresh + id, "g", {id}}); },
         [&](KelPlayer& player) { return network.FindGroup(fresh + player.GetID(), &player) != nullptr; }},
        {"destroy group", Messages::kDestroyGroup, true,
         [&](std::int32_t id) { return Messages::BuildDestroyGroup({id, fresh + 100000 + id}); },
         [&](KelPlayer& player) { return network.FindGroup(fresh + 100000 + player.GetID(), &player) == nullptr; }},
        {"text", Messages::kText, true, [&](std::int32_t id) { return Messages::BuildText({id, all, "t"}); },
         [&](KelPlayer& player) { return std::count(textSenders.begin(), textSenders.end(), player.GetID()) > 0; }},
        {"data", Messages::kData, true,
         [&](std::int32_t id) { return Messages::BuildData({id, all, 7, Messages::Payload(keyRecord, 4)}); },
         [&](KelPlayer& player) { return std::count(dataSenders.begin(), dataSenders.end(), player.GetID()) > 0; }},
        {"keyboard", Messages::kKeyboardInput, false,
         [&](std::int32_t id) { return Messages::BuildInput({id, Messages::Payload(keyRecord, sizeof(keyRecord))}); },
         [&](KelPlayer& player) { return player.GetKeyboard()->AnyKey(); }},
        {"mouse", Messages::kMouseInput, false,
         [&](std::int32_t id) {
             return Messages::BuildInput({id, Messages::Payload(mouseRecord, sizeof(mouseRecord))});
         },
         [&](KelPlayer& player) { return player.GetMouse()->IsPressed(0); }},
        {"snapshot request", Messages::kSnapshotRequest, true,
         [&](std::int32_t id) { return Messages::BuildInt32(id); },
         [&](KelPlayer& player) { return snapshotsOf(player) > 0; }},
        {"ping answer", Messages::kPingAnswer, false, [&](std::int32_t id) { return Messages::BuildInt32(id); },
         [&](KelPlayer& player) { return player.GetPingTime() >= 0.0; }},
    };
    for (const SenderCase& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.happened(*victimPlayer));
        ASSERT_TRUE(sender.Send(row.messageId, row.build(victimId), row.reliable));
        ASSERT_TRUE(sender.Send(row.messageId, row.build(senderId), row.reliable));
        // The two arrive in order on one socket: once the second has had its
        // effect, the first has been handled.
        EXPECT_TRUE(Run({&sender, &victim}, [&] { return row.happened(*senderPlayer); }));
        EXPECT_FALSE(row.happened(*victimPlayer));
    }
}

// Connections that never join, silent or trickling a frame, take every slot
// of the transport; once the join time-out has passed they are closed and a
// player's join a second later succeeds. The joined player then idles for a
// minute of frames and stays.
TEST_F(KelNetServerTest, IdleConnectionsCannotLockPlayersOut)
{
    constexpr int kEach = 64;
    constexpr double kJoinTimeOutMs = 500.0;
    // Backlog enough for the connections to reach the listener at once.
    HostSession("", 2 * kEach, 0);
    Network::SessionLimits limits = network.GetSession()->GetLimits();
    limits.admitTimeoutMs = static_cast<std::int32_t>(kJoinTimeOutMs);
    ASSERT_TRUE(network.GetSession()->SetLimits(limits));
    std::vector<KelTest::RawStream> silent;
    std::vector<KelTest::RawStream> trickling;
    // Each from an address of its own, so that the limit per address lets
    // them all take a slot.
    for (int i = 0; i < kEach; ++i) {
        silent.push_back(KelTest::RawStream::Connect(network.GetServerAddress(), 0,
                                                     ("127.0.1." + std::to_string(i + 1)).c_str()));
        trickling.push_back(KelTest::RawStream::Connect(network.GetServerAddress(), 0,
                                                        ("127.0.2." + std::to_string(i + 1)).c_str()));
        ASSERT_TRUE(silent.back().IsOpen());
        ASSERT_TRUE(trickling.back().IsOpen());
        trickling.back().Write(KelTest::MakeHeader(Messages::kJoinRequest, 200));
    }
    Network::Kel_Session& session = *network.GetSession();
    ASSERT_TRUE(KelTest::WaitUntil([&] {
        network.Update(0.001f);
        return session.GetClientCount(Network::kListeningSocketId) == limits.maxAcceptedClients;
    }));
    // A byte every few frames keeps each frame going until its connection
    // is closed.
    const double full = Core::GetTime();
    for (int frame = 0; Core::GetTime() - full < kJoinTimeOutMs + 1000.0; ++frame) {
        network.Update(0.001f);
        if (frame % 10 == 0)
            for (KelTest::RawStream& stream : trickling)
                stream.Write({0});
        PAL::ThreadManager::Sleep(5);
    }
    RawClient client;
    const std::int32_t id = JoinClient(client);
    ASSERT_GT(id, 0);
    for (KelTest::RawStream& stream : silent)
        EXPECT_TRUE(stream.WaitForPeerClose(5000));

    const double joined = Core::GetTime();
    for (int frame = 0; frame < 100000 && (frame < 3600 || Core::GetTime() - joined < 2 * kJoinTimeOutMs); ++frame)
        network.Update(1.0f / 60.0f);
    client.Pump();
    EXPECT_NE(network.FindPlayer(id), nullptr);
    EXPECT_EQ(session.GetClientCount(Network::kListeningSocketId), 1);
    Network::SocketAddress peer;
    EXPECT_TRUE(client.Session().GetSocketPeerAddress(FrameworkTesting::kStream, peer));
}

// A client's groups stop at the limit; when it leaves they go, and nothing
// of the session keeps its player.
TEST_F(KelNetServerTest, GroupsPerPlayerAreLimitedAndLeaveWithThePlayer)
{
    HostSession();
    RawClient client;
    const std::int32_t id = JoinClient(client);
    const Core::SmartPointer<KelPlayer> player(network.FindPlayer(id));
    ASSERT_TRUE(player);
    const std::int32_t hostId = network.GetLocalPlayer()->GetID();
    const std::int32_t all = network.GetDefaultGroup()->GetID();
    const int limit = network.GetMaxGroupsPerPlayer();
    EXPECT_EQ(limit, KelNet::kDefaultMaxGroupsPerPlayer);
    const std::int32_t first = KelGroup().GetID() + 1000;
    for (int i = 0; i < limit + 10; ++i)
        ASSERT_TRUE(
            client.Send(Messages::kCreateGroup, Messages::BuildCreateGroup({id, first + i, "g", {id, hostId}})));
    // A text behind them shows they have all been handled.
    ASSERT_TRUE(client.Send(Messages::kText, Messages::BuildText({id, all, "done"})));
    ASSERT_TRUE(Run(client, [&] { return !texts.empty(); }));
    int made = 0;
    for (int i = 0; i < limit + 10; ++i)
        made += network.FindGroup(first + i, player.Get()) != nullptr ? 1 : 0;
    EXPECT_EQ(made, limit);
    EXPECT_EQ(network.FindGroup(first + limit, player.Get()), nullptr);
    // A group of the host's holding the player as a member.
    const Core::SmartPointer<KelGroup> hosts(new KelGroup("host's"));
    hosts->AddPlayer(player.Get());
    ASSERT_TRUE(network.CreateGroup(hosts.Get()));

    client.Session().CloseSocket(FrameworkTesting::kStream, true);
    ASSERT_TRUE(Run(client, [&] { return network.GetDefaultGroup()->GetMemberCount() == 1; }));
    for (int i = 0; i < limit; ++i)
        EXPECT_EQ(network.FindGroup(first + i, player.Get()), nullptr);
    EXPECT_EQ(hosts->GetMemberCount(), 0);
    EXPECT_EQ(player->GetReferenceCount(), 1) << "only this test holds the player";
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
