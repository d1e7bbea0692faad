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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Kelvane;
namespace Messages = Kelvane::GameMessages;
using FrameworkTesting::RawClient;
using FrameworkTesting::kStream;

constexpr int kEventLimitMs = static_cast<int>(KelTest::kEventLimit.count());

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
    bool Run(const std::vector<RawClient*>& clients, Done done)
    {
        return KelTest::WaitUntil(
            [&] {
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

// The host counts its group ids as each client does, and its groups are its
// own: a client's group of the id of the host's carries the client's texts to
// its members only, and the client's destroy removes its own group.
TEST_F(KelNetServerTest, AClientsGroupOfTheIdOfTheHostsIsTheClients)
{
    HostSession();
    RawClient clients[2];
    const std::int32_t ids[2] = {JoinClient(clients[0]), JoinClient(clients[1])};
    const Core::SmartPointer<KelGroup> hosts(new KelGroup("host's"));
    hosts->AddPlayer(network.GetLocalPlayer());
    hosts->AddPlayer(network.FindPlayer(ids[0]));
    ASSERT_TRUE(network.CreateGroup(hosts.Get()));
    EXPECT_EQ(hosts->GetOwner(), network.GetLocalPlayer());
    const std::int32_t id = hosts->GetID();
    ASSERT_TRUE(clients[1].Send(Messages::kCreateGroup, Messages::BuildCreateGroup({ids[1], id, "mine", {ids[1]}})));
    ASSERT_TRUE(clients[1].Send(Messages::kText, Messages::BuildText({ids[1], id, "to mine"})));
    EXPECT_TRUE(Run({&clients[0], &clients[1]}, [&] { return !clients[1].Of(Messages::kText).empty(); }));
    EXPECT_TRUE(clients[0].Of(Messages::kText).empty());
    EXPECT_TRUE(texts.empty());

    ASSERT_TRUE(clients[1].Send(Messages::kDestroyGroup, Messages::BuildDestroyGroup({ids[1], id})));
    EXPECT_TRUE(Run(clients[1], [&] { return network.FindGroup(id, network.FindPlayer(ids[1])) == nullptr; }));
    EXPECT_EQ(network.FindGroup(id), hosts.Get());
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
    // A group of each player's own, for the destroy messages.
    const auto ownGroup = [&](KelPlayer& owner) { return network.FindGroup(fresh + 100000 + owner.GetID(), &owner); };
    for (RawClient* client : {&sender, &victim}) {
        const std::int32_t id = client == &sender ? senderId : victimId;
        ASSERT_TRUE(
            client->Send(Messages::kCreateGroup, Messages::BuildCreateGroup({id, fresh + 100000 + id, "own", {id}})));
    }
    ASSERT_TRUE(Run({&sender, &victim}, [&] { return ownGroup(*senderPlayer) && ownGroup(*victimPlayer); }));
    std::uint8_t keyRecord[12] = {1};
    keyRecord[8] = 0x41;
    std::uint8_t mouseRecord[::Input::kMouseNetworkRecordSize] = {1};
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
         [&](KelPlayer& player) { return ownGroup(player) == nullptr; }},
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

// Connections that begin a join frame and then send one byte of it a second,
// each reopened as soon as the host closes it, from the hosts given.
class SlowJoiners
{
public:
    SlowJoiners(const Network::SocketAddress& server, std::vector<std::string> hosts)
        : server_(server), hosts_(std::move(hosts)), thread_([this] { Run(); })
    {
    }
    ~SlowJoiners() { Stop(); }

    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Connections opened so far, the reopened ones included.
    int Opened() const { return opened_.load(); }

private:
    void Run()
    {
        std::vector<KelTest::RawStream> streams(hosts_.size());
        double lastByte = Core::GetTime();
        while (!stop_.load()) {
            for (std::size_t i = 0; i < streams.size(); ++i) {
                if (streams[i].IsOpen() && !streams[i].WaitForPeerClose(0))
                    continue;
                streams[i] = KelTest::RawStream::Connect(server_, 0, hosts_[i].c_str(), 1000);
                if (streams[i].Write(KelTest::MakeHeader(Messages::kJoinRequest, 200)))
                    ++opened_;
            }
            if (Core::GetTime() - lastByte >= 1000.0) {
                lastByte = Core::GetTime();
                for (KelTest::RawStream& stream : streams)
                    stream.Write({0});
            }
            PAL::ThreadManager::Sleep(1);
        }
    }

    const Network::SocketAddress server_;
    const std::vector<std::string> hosts_;
    std::atomic<bool> stop_{false};
    std::atomic<int> opened_{0};
    std::thread thread_;
};

// 64 slow joins from 16 addresses and six more from 127.0.0.1 go on while
// players from other addresses join, each sending its request a while after
// its connect, up to a second: each gets in at its first attempt, long
// before the host's time-outs would free a place, and idles for a minute of
// frames without being closed.
TEST_F(KelNetServerTest, SlowJoinsCannotKeepPlayersOut)
{
    HostSession("", 8, 0);
    // Beyond every wait here: only taking a slow join's place lets a player in.
    Network::SessionLimits limits = network.GetSession()->GetLimits();
    limits.admitTimeoutMs = limits.ioTimeoutMs = 2 * kEventLimitMs;
    ASSERT_TRUE(network.GetSession()->SetLimits(limits));
    std::vector<std::string> hosts;
    for (int address = 1; address <= 16; ++address)
        hosts.insert(hosts.end(), 4, "127.0.3." + std::to_string(address));
    hosts.insert(hosts.end(), 6, "127.0.0.1");
    SlowJoiners attack(network.GetServerAddress(), hosts);
    const auto runFor = [&](double ms) {
        const double start = Core::GetTime();
        while (Core::GetTime() - start < ms) {
            network.Update(0.001f);
            PAL::ThreadManager::Sleep(1);
        }
    };
    runFor(300.0);
    struct Joiner
    {
        const char* host;
        double requestAfterMs;
    };
    const Joiner joiners[] = {{"127.0.5.1", 2.0}, {"127.0.5.2", 50.0}, {"127.0.5.3", 600.0}};
    std::vector<std::unique_ptr<RawClient>> players;
    std::vector<std::int32_t> ids;
    for (const Joiner& joiner : joiners) {
        SCOPED_TRACE(joiner.host);
        auto player = std::make_unique<RawClient>(joiner.host);
        const double start = Core::GetTime();
        ASSERT_TRUE(player->Connect(network.GetServerAddress()));
        runFor(joiner.requestAfterMs);
        ASSERT_TRUE(player->SendJoin(""));
        ASSERT_TRUE(Run(*player, [&] { return player->Answer().has_value(); }));
        const double joinMs = Core::GetTime() - start;
        ids.push_back(player->Answer().value_or(0));
        EXPECT_GT(ids.back(), 0);
        RecordProperty(std::string("join_ms_from_") + joiner.host, std::to_string(joinMs));
        players.push_back(std::move(player));
    }
    // The host kept closing them and they kept coming back.
    EXPECT_GT(attack.Opened(), static_cast<int>(hosts.size()));
    attack.Stop();

    for (int frame = 0; frame < 3600; ++frame)
        network.Update(1.0f / 60.0f);
    Network::Kel_Session& session = *network.GetSession();
    EXPECT_TRUE(KelTest::WaitUntil(
        [&] {
            network.Update(0.001f);
            return session.GetClientCount(Network::kListeningSocketId) == static_cast<int>(players.size());
        }));
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->Pump();
        EXPECT_NE(network.FindPlayer(ids[i]), nullptr) << joiners[i].host;
        Network::SocketAddress peer;
        EXPECT_TRUE(players[i]->Session().GetSocketPeerAddress(FrameworkTesting::kStream, peer)) << joiners[i].host;
    }
}

// Players behind one address who join in the same moment, before the host has
// handled any of them, all get in.
TEST_F(KelNetServerTest, JoinsFromOneAddressAtOnceAllGetIn)
{
    constexpr int kPlayers = 8;
    HostSession("", kPlayers + 1);
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<RawClient*> all;
    for (int i = 0; i < kPlayers; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        all.push_back(clients.back().get());
        ASSERT_TRUE(all.back()->Connect(network.GetServerAddress()));
        ASSERT_TRUE(all.back()->SendJoin(""));
    }
    ASSERT_TRUE(Run(all, [&] {
        return std::all_of(all.begin(), all.end(), [](RawClient* client) { return client->Answer().has_value(); });
    }));
    for (RawClient* client : all)
        EXPECT_GT(client->Answer().value_or(0), 0);
    EXPECT_EQ(network.GetDefaultGroup()->GetMemberCount(), kPlayers + 1);
}

// A join whose frame reached the host before its game stalled for longer than
// the join time-out is admitted once the game goes on, also when a stranger's
// flood had filled the queue, so that the frame could not be read in time.
TEST_F(KelNetServerTest, AJoinThatArrivedBeforeAStallIsAdmittedAfterIt)
{
    constexpr int kJoinTimeOutMs = 300;
    constexpr int kQueueLimit = 16;
    // Room kept for the close events of the broadcast, listening and
    // datagram sockets and of the client.
    constexpr int kFull = kQueueLimit - 4;
    for (const bool flooded : {false, true}) {
        SCOPED_TRACE(flooded ? "the queue full" : "the queue with room");
        HostSession();
        Network::Kel_Session& session = *network.GetSession();
        Network::SessionLimits limits = session.GetLimits();
        limits.admitTimeoutMs = kJoinTimeOutMs;
        limits.maxQueuedEvents = kQueueLimit;
        ASSERT_TRUE(session.SetLimits(limits));
        network.Update(0.001f);
        const auto queued = [&] {
            int count = 0;
            session.ProcessEvents(0, 0, nullptr, &count);
            return count;
        };
        RawClient client;
        ASSERT_TRUE(client.Connect(network.GetServerAddress()));
        ASSERT_TRUE(KelTest::WaitUntil([&] { return queued() == 1; }));
        KelTest::RawDatagram stranger;
        const KelTest::Bytes datagram = KelTest::MakeFrame(Messages::kText, KelTest::MakePayload(1, 16));
        if (flooded) {
            ASSERT_TRUE(KelTest::WaitUntil(
                [&] {
                    stranger.SendTo(network.GetServerAddress(), datagram);
                    return queued() == kFull;
                }));
        }
        ASSERT_TRUE(client.SendJoin(""));
        if (!flooded) {
            ASSERT_TRUE(KelTest::WaitUntil([&] { return queued() == 2; }));
        }
        PAL::ThreadManager::Sleep(3 * kJoinTimeOutMs);

        ASSERT_TRUE(Run(client, [&] { return client.Answer().has_value(); }));
        const std::int32_t id = client.Answer().value_or(0);
        EXPECT_GT(id, 0);
        for (int frame = 0; frame < 60; ++frame)
            network.Update(1.0f / 60.0f);
        EXPECT_NE(network.FindPlayer(id), nullptr);
        EXPECT_EQ(session.GetClientCount(Network::kListeningSocketId), 1);
        network.Shutdown();
    }
}

// A connection closed before it joined, to make room for a newer one from its
// address or for taking too long, is told why, as a joining side reports a
// refusal, rather than hung up on.
TEST_F(KelNetServerTest, AConnectionClosedBeforeItJoinedIsToldWhy)
{
    HostSession();
    Network::Kel_Session& session = *network.GetSession();
    Network::SessionLimits limits = session.GetLimits();
    limits.maxUnadmittedPerAddress = 1;
    ASSERT_TRUE(session.SetLimits(limits));
    const auto told = [&](KelTest::RawStream& stream, std::int32_t why) {
        const KelTest::Bytes refused = KelTest::MakeFrame(Messages::kJoinAnswer, Messages::BuildInt32(why));
        KelTest::Bytes answer;
        return stream.ReadExactly(answer, refused.size(), kEventLimitMs) && answer == refused
               && stream.WaitForPeerClose(kEventLimitMs);
    };
    KelTest::RawStream first = KelTest::RawStream::Connect(network.GetServerAddress());
    ASSERT_TRUE(first.Write(KelTest::MakeHeader(Messages::kJoinRequest, 200)));
    ASSERT_TRUE(
        KelTest::WaitUntil([&] { return session.GetClientCount(Network::kListeningSocketId) == 1; }));
    KelTest::RawStream second = KelTest::RawStream::Connect(network.GetServerAddress());
    ASSERT_TRUE(second.Write(KelTest::MakeHeader(Messages::kJoinRequest, 200)));
    EXPECT_TRUE(told(first, Messages::kAnswerAddressLimit));

    limits.admitTimeoutMs = 300;
    ASSERT_TRUE(session.SetLimits(limits));
    EXPECT_TRUE(told(second, Messages::kAnswerTooSlow));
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
