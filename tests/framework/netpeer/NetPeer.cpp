#include "tests/framework/netpeer/NetPeer.h"

#include "framework/KelNet.h"
#include "framework/KelPlayer.h"
#include "network/Kel_Session.h"
#include "tests/support/GameSkeleton.h"

#include <unistd.h>

#include <algorithm>

namespace KelTest::NetPeer {

namespace {

using Kelvane::KelNet;

// Ports from here up to 32767 are below the kernel's ephemeral range, so no
// socket bound to port 0 elsewhere takes them.
constexpr int kLowestPort = 10000;
constexpr int kPortCount = 32768 - kLowestPort;
constexpr int kPortProbes = 64;

// The network layer's settings: a 5 ms budget, 1 ms idle wait, 60 syncs a
// second, announcements every 50 ms.
constexpr unsigned kBudgetMs = 5;
constexpr unsigned kIdleLimitMs = 1;
constexpr unsigned kSyncRate = 60;
constexpr int kMaxPlayers = 4;
constexpr int kBroadcastScope = 1;
constexpr float kBroadcastPeriod = 0.05f;

// Frames a side runs on after an event, to see that nothing more follows.
constexpr int kSettleFrames = 30;

PeerGame& GameOf(GameHarness& harness)
{
    return static_cast<PeerGame&>(harness.Game());
}

KelNet& NetworkOf(GameHarness& harness)
{
    return *harness.Game().GetNetworkEngine();
}

// One side's run: its frames, and what went wrong.
class Run
{
public:
    explicit Run(GameHarness& harness) : harness_(harness) {}

    bool Check(bool ok, const std::string& what)
    {
        if (!ok)
            failures_.push_back(what);
        return ok;
    }

    // Steps frames until done holds, at most kWaitFrames of them.
    bool StepUntil(const std::function<bool()>& done, const std::string& what)
    {
        for (int frame = 0; frame < kWaitFrames; ++frame) {
            if (done())
                return true;
            if (harness_.StepWithoutDrawing() != 1)
                return Check(false, "the game quit while waiting until " + what);
        }
        return Check(done(), "no " + what + " within " + std::to_string(kWaitFrames) + " frames");
    }

    void Settle() { harness_.StepWithoutDrawing(kSettleFrames); }

    std::vector<std::string> Failures() const { return failures_; }

private:
    GameHarness& harness_;
    std::vector<std::string> failures_;
};

bool StartNetwork(GameHarness& harness, bool server, const std::string& sessionName, std::uint16_t discoveryPort,
                  std::uint16_t listenPort)
{
    KelNet& network = NetworkOf(harness);
    if (!network.Start(server, Kelvane::NetworkEventOfGame, sessionName, "", kBudgetMs, kIdleLimitMs, kSyncRate,
                       discoveryPort, listenPort))
        return false;
    network.SetNetworkGameName(kGameName);
    return true;
}

// Hosts sessionName on the first free low port.
bool Host(GameHarness& harness, const std::string& sessionName, std::uint16_t discoveryPort)
{
    KelNet& network = NetworkOf(harness);
    return ProbeLowPort([&](std::uint16_t port) {
               if (!StartNetwork(harness, true, sessionName, discoveryPort, port))
                   return false;
               if (network.Host(kServerName, kMaxPlayers, kBroadcastScope, kBroadcastPeriod))
                   return true;
               network.Shutdown();
               return false;
           })
        != 0;
}

const Kelvane::KelBroadcast* FindSession(GameHarness& harness, const std::string& name)
{
    for (const Kelvane::KelBroadcast& session : harness.Game().GetOnlineSessions())
        if (session.sessionName == name)
            return &session;
    return nullptr;
}

// Waits until the session is announced and joins it.
bool JoinSession(Run& run, GameHarness& harness, const std::string& name)
{
    if (!run.StepUntil([&] { return FindSession(harness, name) != nullptr; }, "announcement of " + name))
        return false;
    const Network::SocketAddress server = FindSession(harness, name)->serverAddress;
    return run.Check(NetworkOf(harness).Join(kClientName, server, ""), "joining " + name);
}

} // namespace

void PeerGame::OnJoinAnswer(int code)
{
    joinAnswers.push_back(code);
}

void PeerGame::OnSessionJoined()
{
    ++sessionsJoined;
}

void PeerGame::OnSessionLost()
{
    ++sessionsLost;
}

void PeerGame::OnPlayerJoined(Kelvane::KelPlayer* player)
{
    if (!player->IsLocal())
        ++playersJoined;
}

void PeerGame::OnPlayerLeft(Kelvane::KelPlayer* player)
{
    if (!player->IsLocal())
        ++playersLeft;
}

void PeerGame::OnTextMessage(Kelvane::KelPlayer* sender, const std::string& text)
{
    texts.emplace_back(sender ? sender->GetName() : std::string(), text);
}

std::unique_ptr<GameHarness> MakePeerHarness()
{
    auto harness = std::make_unique<GameHarness>([](const Engine::ApplicationParameters& parameters) {
        auto* factory = new TestLevelFactory({"level0"}, {[](unsigned index) { return BuildSkeleton(index).level; }});
        return Core::SmartPointer<Kelvane::Game>(new PeerGame(factory, parameters, 0));
    });
    harness->StepWithoutDrawing();
    return harness;
}

std::uint16_t ProbeLowPort(const std::function<bool(std::uint16_t)>& tryPort)
{
    const int first = static_cast<int>(getpid() % kPortCount);
    for (int probe = 0; probe < kPortProbes; ++probe) {
        const auto port = static_cast<std::uint16_t>(kLowestPort + (first + probe) % kPortCount);
        if (tryPort(port))
            return port;
    }
    return 0;
}

bool DatagramPortFree(std::uint16_t port)
{
    constexpr int kProbeSocket = 9;
    Network::Kel_Session probe;
    probe.Open("probe", "", false, [](Network::NetworkEvent*) { return true; }, 0, false, 0, 0, 1);
    const bool bound = probe.CreateSocket(kProbeSocket, Network::kDatagramSocket,
                                          Network::SocketAddress("127.0.0.1", port), 0, 0)
        != nullptr;
    probe.Close();
    return bound;
}

bool StartClient(GameHarness& harness, std::uint16_t discoveryPort)
{
    return StartNetwork(harness, false, "", discoveryPort, 0);
}

std::vector<std::string> RunServer(GameHarness& harness, std::uint16_t discoveryPort)
{
    Run run(harness);
    PeerGame& game = GameOf(harness);
    KelNet& network = NetworkOf(harness);
    if (!run.Check(Host(harness, kFirstSession, discoveryPort), "hosting the first session")
        || !run.StepUntil([&] { return game.playersJoined == 1; }, "client joined"))
        return run.Failures();

    if (!run.StepUntil([&] { return !game.texts.empty(); }, "text from the client"))
        return run.Failures();
    run.Settle();
    run.Check(game.texts.size() == 1, "the text arrived " + std::to_string(game.texts.size()) + " times");
    run.Check(game.texts.front() == std::make_pair(std::string(kClientName), std::string(kText)),
              "the text came as '" + game.texts.front().second + "' from '" + game.texts.front().first + "'");

    run.Check(network.Shutdown(), "shutting the first session down");
    if (!run.Check(Host(harness, kSecondSession, discoveryPort), "hosting the second session"))
        return run.Failures();
    run.StepUntil([&] { return game.playersJoined == 2; }, "client joined again");
    run.Check(network.Shutdown(), "shutting the second session down");
    return run.Failures();
}

std::vector<std::string> RunClient(GameHarness& harness)
{
    Run run(harness);
    PeerGame& game = GameOf(harness);
    KelNet& network = NetworkOf(harness);
    if (!JoinSession(run, harness, kFirstSession))
        return run.Failures();
    run.Check(game.joinAnswers == std::vector<int>{0}, "the join answer was not 0 alone");
    run.Check(game.sessionsJoined == 1, "OnSessionJoined ran " + std::to_string(game.sessionsJoined) + " times");
    run.Check(network.IsNetworkGame() && !network.IsServer(), "the client is not in a network game");
    run.Check(network.FindPlayerByName(kServerName) != nullptr, "the server's player is not known");

    run.Check(network.SendTextMessage(true, kText, false), "sending the text");
    if (!run.StepUntil([&] { return game.sessionsLost == 1; }, "end of the first session"))
        return run.Failures();
    run.Check(game.texts.empty(), "the client's own text came back to it");
    run.Check(!network.IsNetworkGame(), "the client is still in a network game");

    if (!JoinSession(run, harness, kSecondSession))
        return run.Failures();
    run.StepUntil([&] { return game.sessionsLost == 2; }, "end of the second session");
    return run.Failures();
}

} // namespace KelTest::NetPeer
